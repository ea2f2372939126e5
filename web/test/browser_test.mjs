// The web game in a real browser: Playwright drives Debian's Chromium as a phone (390x844 CSS
// pixels at 3x, touch) through a player's first minutes, reloads and closed tabs, a save that
// cannot be read, and a full late field whose frame time it measures.
//
//   node web/test/browser_test.mjs [BUNDLE_DIR=build/web] [OUT_DIR=build/web-test]
//
// Pictures of each stage and results.json (load, frame and size figures) go to OUT_DIR. Every
// failure is an exception with the stage it happened in; the exit status is 1 then, never a skip.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { existsSync, mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from "node:fs";
import { extname, join, resolve } from "node:path";
import { gzipSync } from "node:zlib";

const bundleDir = resolve(process.argv[2] ?? "build/web");
const outDir = resolve(process.argv[3] ?? "build/web-test");
const kMaxBundleBytes = 3 * 1024 * 1024;  // wasm + js + assets, gzipped
const kMaxLoadMs = 3000;                  // page start to the first frame of the game
const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kFontFile = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

const results = { stages: [] };
let stage = "start";
const log = (text) => console.log(`web test: ${text}`);
function check(condition, what) {
    if (!condition) throw new Error(what);
}
function begin(name) {
    stage = name;
    results.stages.push(name);
    log(name);
}

// --- the bundle --------------------------------------------------------------------------
function measureBundle() {
    begin("the bundle is complete and small");
    const files = readdirSync(bundleDir);
    for (const f of ["index.html", "pixelmaw.js", "pixelmaw.wasm", "pixelmaw.data"]) {
        check(files.includes(f), `${bundleDir} has no ${f}; run scripts/web.sh first`);
    }
    let raw = 0, gzipped = 0;
    for (const f of files) {
        const bytes = readFileSync(join(bundleDir, f));
        raw += bytes.length;
        gzipped += gzipSync(bytes, { level: 9 }).length;
    }
    results.bundle_bytes = raw;
    results.bundle_gzip_bytes = gzipped;
    log(`bundle ${(raw / 1024).toFixed(0)} KiB, ${(gzipped / 1024).toFixed(0)} KiB gzipped`);
    check(gzipped <= kMaxBundleBytes, `the bundle is ${gzipped} bytes gzipped, more than ${kMaxBundleBytes}`);
}

// --- a local server ----------------------------------------------------------------------
const kTypes = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".data": "application/octet-stream" };
function serve() {
    const server = createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
        const file = join(bundleDir, name);
        if (name.includes("..") || !existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { "Content-Type": kTypes[extname(file)] ?? "application/octet-stream",
                                  "Cache-Control": "no-store" });
        response.end(readFileSync(file));
    });
    return new Promise((done) => server.listen(0, "127.0.0.1", () => done(server)));
}

// --- the page ----------------------------------------------------------------------------
const report = (page) => page.evaluate(() => JSON.parse(window.pixelmaw.report()));
const timings = (page) => page.evaluate(() => JSON.parse(window.pixelmaw.timings()));

async function until(page, what, test, timeoutMs, everyMs = 200) {
    const end = Date.now() + timeoutMs;
    for (;;) {
        const r = await report(page);
        if (test(r)) return r;
        if (Date.now() > end) throw new Error(`${what}: not within ${timeoutMs / 1000} s; last report ${JSON.stringify(r)}`);
        await page.waitForTimeout(everyMs);
    }
}

async function shot(page, name) {
    const file = join(outDir, name);
    await page.screenshot({ path: file });
    log(`  picture ${file}`);
}

// A real touch at the control's place on the page. The interface moves now and then (the
// banner's arrival lifts everything above it), so the place must hold still for a second first.
async function tapControl(page, control) {
    let place = null, steady = 0;
    for (let i = 0; steady < 4; ++i) {
        check(i < 40, `the ${control} control did not hold still for a second within 10 s`);
        const now = await page.evaluate((c) => window.pixelmaw.place(c), control);
        steady = place && now.found && now.x === place.x && now.y === place.y ? steady + 1 : 0;
        place = now;
        await page.waitForTimeout(250);
    }
    check(place.found, `the ${control} control is not on the page: ${JSON.stringify(place)}`);
    check(place.pressable, `the ${control} control is on the page but cannot be pressed now`);
    check(place.x > 0 && place.x < kPhone.viewport.width && place.y > 0 && place.y < kPhone.viewport.height,
          `the ${control} control is off the screen at ${place.x}, ${place.y}`);
    await page.touchscreen.tap(place.x, place.y);
}

// Play from the main menu: the menu's play, then, when the picture book opens (it waits for its
// own play while the game has not started), the book's play.
async function startGame(page, press) {
    await press(page, "play");
    let r = await until(page, "the book or the game after play", (r) => r.game_started || r.current_panel === "Tutorial", 10000);
    if (!r.game_started) {
        await page.waitForFunction(() => window.pixelmaw.place("book").pressable, null, { timeout: 10000 });
        await page.waitForTimeout(1000);
        await press(page, "book");
    }
    return until(page, "the game starting after play", (r) => r.game_started, 15000);
}

async function openGame(context, url, errors) {
    const page = await context.newPage();
    // Headless Chromium has no motor: record what the game asks of it instead.
    await page.addInitScript(() => {
        window.vibrations = [];
        navigator.vibrate = (pattern) => (window.vibrations.push(pattern), true);
        // A tap must reach the game once: as a touch, never again as a made-up mouse press.
        window.mousePresses = 0;
        document.addEventListener("mousedown", () => ++window.mousePresses, true);
    });
    page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
    page.on("console", (m) => {
        if (m.type() === "error" && !/favicon/.test(m.location().url ?? "")) errors.push(`console: ${m.text()}`);
    });
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.state !== "loading", null, { timeout: 30000 });
    const state = await page.evaluate(() => document.body.dataset.state);
    check(state === "running", `the page did not start the game: it is "${state}": ` +
          (await page.evaluate(() => document.getElementById("status").textContent)));
    return page;
}

const menuUp = (r) => "coins" in r && r.current_panel !== "" && !r.game_started;

async function main() {
    mkdirSync(outDir, { recursive: true });
    measureBundle();
    const server = await serve();
    const url = `http://127.0.0.1:${server.address().port}/?seed=7`;
    const chromiumPath = process.env.CHROMIUM ?? execFileSync("sh", ["-c", "command -v chromium || true"]).toString().trim();
    check(chromiumPath, "no chromium on PATH (scripts/web.sh test installs Debian's)");
    const browser = await chromium.launch({
        executablePath: chromiumPath,
        args: ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--disable-quic", "--enable-unsafe-swiftshader"],
    });
    const errors = [];
    try {
        const context = await browser.newContext(kPhone);
        let page;

        begin("the page loads and the boot bar runs");
        const loadStart = Date.now();
        page = await openGame(context, url, errors);
        const t = await timings(page);
        results.load_to_first_frame_ms = Math.round(t.first_frame_ms);
        check(t.canvas[0] === 390 * 3 && t.canvas[1] === 844 * 3,
              `the canvas draws ${t.canvas.join("x")} pixels, not the phone's 1170x2532`);
        const early = await report(page);
        check(!("coins" in early), "the game scene came up at once: no boot bar");
        await page.waitForTimeout(600);
        const later = await report(page);
        check(later.boot_frames > early.boot_frames && !("coins" in later),
              `the boot bar is not running (boot frames ${early.boot_frames} then ${later.boot_frames})`);
        await shot(page, "01-boot.png");
        check(results.load_to_first_frame_ms < kMaxLoadMs,
              `the game drew its first frame ${results.load_to_first_frame_ms} ms after the page started, more than ${kMaxLoadMs}`);

        begin("the main menu comes up after the boot bar");
        await until(page, "the main menu", menuUp, 30000);
        results.load_to_main_menu_ms = Math.round((await timings(page)).game_scene_ms);
        results.load_to_main_menu_wall_ms = Date.now() - loadStart;
        await page.waitForTimeout(2500);  // the menu's entrance and the banner's arrival
        await shot(page, "02-main-menu.png");

        begin("a touch on play starts the game");
        let r = await startGame(page, tapControl);
        const coinsAtStart = r.coins;
        check((await timings(page)).audio_started, "the first touch did not start the sound");

        begin("a touch on ADD HOLE buys one hole");
        await until(page, "the ADD HOLE button", (r) => r.labels?.upgrades?.HoleAdd?.interactable, 10000);
        await page.waitForTimeout(500);
        await tapControl(page, "HoleAdd");
        r = await until(page, "a hole after the tap on ADD HOLE", (r) => r.holes.length > 0, 10000);
        await page.waitForTimeout(1000);
        r = await report(page);
        check(r.holes.length === 1, `one tap bought ${r.holes.length} holes`);
        check((await page.evaluate(() => window.mousePresses)) === 0, "the taps also arrived as mouse presses");
        check(r.total_spends > 0 && r.coins < coinsAtStart + 1, `the hole was not paid for: ${JSON.stringify(r)}`);
        const coinsAfterBuying = r.coins;
        const vibrations = await page.evaluate(() => window.vibrations);
        check(vibrations.some((p) => JSON.stringify(p) === "[10]"),
              `the purchase gave no light vibration: ${JSON.stringify(vibrations)}`);
        await shot(page, "03-first-hole.png");

        begin("coins rise within a minute");
        const risen = await until(page, "coins rising after the first hole", (r) => r.coins > coinsAfterBuying, 60000, 500);
        results.seconds_to_first_income = risen.game_seconds;
        log(`  ${coinsAfterBuying} -> ${risen.coins} coins at ${risen.game_seconds.toFixed(1)} s of play`);
        await page.waitForTimeout(3000);
        await shot(page, "04-earning.png");

        begin("a reload keeps the holes and the coins");
        await page.waitForFunction(() => !window.pixelmaw.saving(), null, { timeout: 10000 });
        const beforeReload = await report(page);
        await page.waitForFunction(() => !window.pixelmaw.saving(), null, { timeout: 10000 });
        await page.reload();
        await page.waitForFunction(() => document.body.dataset.state === "running", null, { timeout: 30000 });
        r = await until(page, "the main menu after the reload", menuUp, 30000);
        check(JSON.stringify(r.holes) === JSON.stringify(beforeReload.holes),
              `holes ${JSON.stringify(beforeReload.holes)} came back as ${JSON.stringify(r.holes)}`);
        check(r.coins >= beforeReload.coins && r.total_earnings >= beforeReload.total_earnings,
              `${beforeReload.coins} coins came back as ${r.coins}`);
        log(`  holes ${JSON.stringify(r.holes)}, ${beforeReload.coins} coins -> ${r.coins} after the reload`);

        begin("a closed tab keeps them too");
        const beforeClose = r;
        await page.close();
        page = await openGame(context, url, errors);
        r = await until(page, "the main menu in a new tab", menuUp, 30000);
        check(JSON.stringify(r.holes) === JSON.stringify(beforeClose.holes) && r.coins >= beforeClose.coins,
              `a new tab shows holes ${JSON.stringify(r.holes)} and ${r.coins} coins, not ${JSON.stringify(beforeClose.holes)} and ${beforeClose.coins}`);

        begin("a second tab does not play from the same save");
        const second = await context.newPage();
        await second.goto(url);
        await second.waitForFunction(() => document.body.dataset.state !== "loading", null, { timeout: 30000 });
        const secondState = await second.evaluate(() => [document.body.dataset.state, document.getElementById("status").textContent]);
        check(secondState[0] === "stopped" && /another tab/.test(secondState[1]),
              `a second tab says "${secondState.join(": ")}"`);
        await second.close();

        begin("the font is the game's own");
        const fontBytes = await page.evaluate(() => Module.FS.stat("/assets/fonts/ui.ttf").size);
        check(fontBytes === statSync(kFontFile).size, `the bundled font has ${fontBytes} bytes, not Comfortaa Bold's`);

        // The stored record, edited into a full field: four holes of each level, twenty in all.
        begin("a late field of twenty holes: its frame time");
        const prefs = JSON.parse(await page.evaluate(() => Module.FS.readFile("/pixelmaw/prefs.json", { encoding: "utf8" })));
        const player = JSON.parse(prefs.PlayerData);
        player.HoleDatas = [5, 4, 3, 2, 1].flatMap((level) => Array(4).fill({ Level: level }));
        player.PlayerIncrementalDatas.HoleCount = 20;
        prefs.PlayerData = JSON.stringify(player);
        await writeStore(page, JSON.stringify(prefs));
        await page.reload();
        await page.waitForFunction(() => document.body.dataset.state === "running", null, { timeout: 30000 });
        r = await until(page, "the main menu with the late field", menuUp, 30000);
        check(r.holes.length === 20, `the late field came back with ${r.holes.length} holes`);
        await startGame(page, tapControl);
        // Forty seconds of play: the page's frame record then spans them (its last 600 frames).
        let mostCubes = 0, mostPictures = 0;
        for (let second = 0; second < 40; ++second) {
            await page.waitForTimeout(1000);
            r = await report(page);
            mostCubes = Math.max(mostCubes, r.cubes_alive);
            mostPictures = Math.max(mostPictures, r.pixel_objects_alive);
        }
        const late = await timings(page);
        r = await report(page);
        results.late_field = { holes: r.holes.length, most_cubes_alive: mostCubes, most_pixel_objects_alive: mostPictures,
                               frames_timed: late.frames_timed, frame_ms: late.frame_ms,
                               game_ms: late.game_ms, render_ms: late.render_ms, frame_worst_ms: late.frame_worst_ms,
                               frame_interval_ms: late.frame_interval_ms, draw_calls: late.draw_calls,
                               mesh_instances: late.mesh_instances };
        log(`  ${r.holes.length} holes, up to ${mostCubes} cubes: ${late.frame_ms.toFixed(2)} ms a frame on the page's ` +
            `thread (game ${late.game_ms.toFixed(2)}, drawing ${late.render_ms.toFixed(2)}), a frame every ` +
            `${late.frame_interval_ms.toFixed(1)} ms, ${late.draw_calls} draw calls`);
        await shot(page, "05-late-field.png");

        begin("an unreadable store is set aside and the game starts fresh");
        await writeStore(page, "{ this is not a saved game");
        await page.reload();
        await page.waitForFunction(() => document.body.dataset.state === "running", null, { timeout: 30000 });
        r = await until(page, "the main menu after a broken store", menuUp, 30000);
        check(r.holes.length === 0 && r.coins === coinsAtStart, `a broken store gave ${JSON.stringify(r.holes)} and ${r.coins} coins`);
        const files = await page.evaluate(() => Module.FS.readdir("/pixelmaw"));
        check(files.includes("prefs.json.corrupt-1"), `the broken store was not kept aside: ${files.join(", ")}`);
        const aside = await page.evaluate(() => Module.FS.readFile("/pixelmaw/prefs.json.corrupt-1", { encoding: "utf8" }));
        check(aside === "{ this is not a saved game", "the store kept aside is not the broken file");

        begin("in a desktop browser: a portrait column, and the mouse as a finger");
        const desktop = await browser.newContext({ viewport: { width: 1280, height: 800 } });
        page = await openGame(desktop, url, errors);
        r = await until(page, "the main menu on the desktop", menuUp, 30000);
        const d = await timings(page);
        check(d.canvas[0] === 600 && d.canvas[1] === 800, `the desktop canvas is ${d.canvas.join("x")}, not a 600x800 column`);
        results.desktop_load_to_first_frame_ms = Math.round(d.first_frame_ms);
        results.desktop_load_to_main_menu_ms = Math.round(d.game_scene_ms);
        results.desktop_frame_interval_ms = d.frame_interval_ms;
        await page.waitForTimeout(2500);
        const play = await page.evaluate(() => window.pixelmaw.place("play"));
        check(play.found && play.pressable, `no play button on the desktop: ${JSON.stringify(play)}`);
        await startGame(page, async (p, control) => {
            const at = await p.evaluate((c) => window.pixelmaw.place(c), control);
            check(at.found && at.pressable, `no ${control} button on the desktop: ${JSON.stringify(at)}`);
            await p.mouse.click(at.x, at.y);
        });
        await shot(page, "06-desktop.png");
        await desktop.close();

        check(errors.length === 0, `the page reported errors:\n  ${errors.join("\n  ")}`);
        results.passed = true;
    } finally {
        writeFileSync(join(outDir, "results.json"), JSON.stringify(results, null, 2) + "\n");
        await browser.close();
        server.close();
    }
}

// Replaces the stored prefs.json while the game is stopped (so it cannot save over it), and
// waits until the browser's database holds it.
async function writeStore(page, text) {
    const stopped = await page.evaluate(() => window.pixelmaw.act({ do: "stop" }));
    check(stopped.ok, `the game did not stop: ${JSON.stringify(stopped)}`);
    await page.waitForFunction(() => !window.pixelmaw.saving(), null, { timeout: 10000 });
    await page.evaluate((t) => new Promise((done, fail) => {
        Module.FS.writeFile("/pixelmaw/prefs.json", t);
        Module.FS.syncfs(false, (e) => (e ? fail(e) : done()));
    }), text);
}

main().then(
    () => {
        log(`passed; pictures and results.json in ${outDir}`);
        process.exit(0);
    },
    (e) => {
        console.error(`web test: FAILED at "${stage}": ${e.message}`);
        process.exit(1);
    });
