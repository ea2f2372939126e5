// `pixelmaw play` as scripts use it for pictures: a fixed number of frames offscreen, then a PNG
// of the last frame, and a clear usage error for a bad option.
#include <gtest/gtest.h>

#include <cstdlib>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_directory.h"

namespace {

// Runs the built program as a child process through the shell and judges it from outside, by its
// exit code, its printed text and the PNG it leaves on disk. Each run returns its merged output
// and a status that stays -1 unless the process exits normally. Picture size is read straight from
// the file's header, so no image decoder is needed. Runs that draw check for a missing display
// before they trust the status.
struct ProcessResult {
    int status = -1;
    std::string out;
};

ProcessResult Pixelmaw(const std::string& args) {
    // The variables apply to this one command, and 2>&1 sends error text down the same pipe, so
    // usage errors can be searched for in out. The shell splits args at spaces, so paths must not
    // contain any.
    std::string command =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(PIXELMAW_BINARY) + " " + args + " 2>&1";
    ProcessResult run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    int status = pclose(pipe);
    // pclose returns a wait status, not an exit code; WEXITSTATUS means something only when
    // WIFEXITED holds.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Width and height from a PNG's header chunk.
bool PngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return false;
    // PNG stores integers with the highest byte first: 300 is the bytes 0, 0, 1, 44, which gives
    // 256 + 44.
    auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    width = be32(16);
    height = be32(20);
    return true;
}

TEST(PlayCommand, FramesAndScreenshotLeaveAPictureOfTheWindow) {
    const pm::testing::TestDirectory temp;
    const auto& dir = temp.Path();
    auto shot = dir / "shot.png";
    ProcessResult run = Pixelmaw("play --frames 20 --window 300x650 --data-dir " + (dir / "data").string() +
                                 " --screenshot " + shot.string());
    // Tested before the status, or a machine without a display would fail where it should skip.
    if (run.out.find("no display") != std::string::npos) {
        if (std::getenv("PIXELMAW_REQUIRE_GL")) FAIL() << "no offscreen GL on a machine that must have it: " << run.out;
        GTEST_SKIP() << "no display and no offscreen GL here: " << run.out;
    }
    ASSERT_EQ(run.status, 0) << run.out;
    int width = 0, height = 0;
    ASSERT_TRUE(PngSize(shot, width, height)) << "a PNG at " << shot;
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 650);

    ProcessResult unwritable = Pixelmaw("play --frames 2 --data-dir " + (dir / "data").string() + " --screenshot " +
                                        (dir / "no-such-dir" / "shot.png").string());
    EXPECT_EQ(unwritable.status, 1) << "a screenshot that cannot be written is a failure";
    EXPECT_NE(unwritable.out.find("screenshot"), std::string::npos) << unwritable.out;

    ProcessResult bad = Pixelmaw("play --frames -1");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("--frames"), std::string::npos) << bad.out;
}

// A crowded field for measuring: the filler keeps the cubes asked for, and the figures line says
// what a frame drew and how many draws it took.
TEST(PlayCommand, CubesKeepTheFieldCrowdedAndStatsSayWhatWasDrawn) {
    const pm::testing::TestDirectory temp;
    ProcessResult run = Pixelmaw("play --frames 240 --cubes 3000 --stats --window 270x585 --data-dir " +
                                 (temp.Path() / "data").string());
    if (run.out.find("no display") != std::string::npos) GTEST_SKIP() << run.out;
    ASSERT_EQ(run.status, 0) << run.out;
    double draws = 0, instances = 0;
    // The inner search skips any earlier semicolon. If the phrase is missing it yields npos, and
    // searching from npos yields npos again, so the one assertion below covers both cases.
    const size_t at = run.out.find("; ", run.out.find("frames in play"));
    ASSERT_NE(at, std::string::npos) << run.out;
    ASSERT_EQ(std::sscanf(run.out.c_str() + at, "; %lf draw calls and %lf mesh instances a frame", &draws, &instances),
              2)
        << run.out;
    EXPECT_GE(instances, 3000) << run.out;
    EXPECT_LE(draws, 8) << "instanced: the draws do not follow the cubes\n" << run.out;
}

}  // namespace
