// FieldFiller: keeps the field crowded, to measure the game and its drawing under load. Before
// each frame it has the active level's spawners make pictures, in turn, until at least the
// asked number of cubes have a body — beyond each spawner's own limit where it must — so a
// crowded field stays crowded while the holes swallow. It changes what the game does (the
// pictures come from nowhere); it is a measuring tool, off unless asked for.
#pragma once

#include <cstddef>
#include <vector>

namespace pm {

class GameApp;
class PixelsObjectCreat;

class FieldFiller {
public:
    static constexpr int kMaxCubes = 50000;  // a bound on what a command line may ask for

    // `cubes` at least this many cubes on the field; 0 = off. Clamped to 0..kMaxCubes.
    FieldFiller(GameApp& app, int cubes);

    // Tops the field up; call before every frame. Nothing happens before the game scene is up.
    void BeforeFrame();
    // Every ring at its own production limit (what the late-game benchmarks measure), besides
    // the count asked for.
    void SetRingsAtTheirLimits(bool atLimits) { mRingsAtLimits = atLimits; }

    int TargetCubes() const { return mTarget; }

private:
    void FindSpawners();

    GameApp& mApp;
    int mTarget = 0;
    bool mRingsAtLimits = false;
    size_t mNext = 0;  // the spawner that makes the next extra picture
    std::vector<PixelsObjectCreat*> mSpawners;
};

}  // namespace pm
