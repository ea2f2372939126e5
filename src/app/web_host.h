// The browser game: the same GameApp, drawn with WebGL2 through the same renderer, fed by the
// page's touches and mouse, its store kept in the browser's IndexedDB.
//
// Start-up: the data directory (/pixelmaw) is mounted and read in from IndexedDB first; the
// game boots once it is there. Then the browser's animation frame calls GameApp::Frame once
// per frame with the real time since the last one. Every store flush is written through to
// IndexedDB; hiding the page (switching tabs, closing it) flushes what is pending.
//
// The page's test hook (tests and tools; players never see it):
//   window.pixelmaw.report()   the simulator's report of the game as it is now, as JSON text
//   window.pixelmaw.act(step)  one script step ({"do": "buy", "kind": "HoleAdd"}, "at" not
//                              needed), acting through the real buttons like the simulator's
//                              player; returns {"ok": bool, "refused"/"error": text}
//   window.pixelmaw.place(c)   where control c ("play", "merge", an upgrade kind) is on the
//                              page, in CSS pixels: {"found", "x", "y" (its centre), "left",
//                              "top", "width", "height", "pressable"}
//   window.pixelmaw.timings()  load and frame times, as JSON text
//   window.pixelmaw.saving()   true while the store is still being written to IndexedDB
#pragma once

namespace pm {

// Runs the game in the page; returns at once (the browser drives the frames).
int RunWeb();

}  // namespace pm
