// The shipped field content: it loads, its pictures survive the running-low check, every hole
// of every reachable set of holes stands on its ring, and broken content fails with a line
// naming the file and the rule.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/animation/bezier_path.h"
#include "platform/base/json.h"
#include "scene/field_content.h"
#include "scene/reachable_holes.h"
#include "support/game_counts.h"
#include "support/test_directory.h"

using namespace pm;
using namespace pm::support;
namespace fs = std::filesystem;

namespace {

// Loading happens once, on the first call, and the result is shared. If it fails, the failure is
// reported in whichever test called first, and later callers get the same empty FieldContent with
// no second report.
const FieldContent& Shipped() {
    static const FieldContent field = [] {
        std::string error;
        std::optional<FieldContent> f = LoadFieldContent(SourceAssets(), &error);
        // This check has to be non-fatal: the ASSERT forms return without a value, which a lambda
        // returning FieldContent cannot do.
        EXPECT_TRUE(f.has_value()) << error;
        return f.value_or(FieldContent{});
    }();
    return field;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before
// LoadFieldContent reads it.
void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// A copy of the shipped content in a temporary folder, removed afterwards.
class ContentCopy {
public:
    // mTemp is declared before mDir and so is built first, which lets mDir take its path. Both
    // folders keep their place under the root, so Dir() can stand in for SourceAssets() when
    // loading.
    ContentCopy() : mTemp("content" + std::to_string(sCopies++)), mDir(mTemp.Path()) {
        fs::copy(SourceAssets() / "field", mDir / "field", fs::copy_options::recursive);
        fs::copy(SourceAssets() / "pictures", mDir / "pictures", fs::copy_options::recursive);
    }
    const fs::path& Dir() const { return mDir; }
    void EditJson(const std::string& file, const std::function<void(Json&)>& edit) {
        Json j = Json::parse(ReadAll(mDir / file));
        edit(j);
        WriteAll(mDir / file, j.dump(1));
    }
    // Changes the first match only, so the text to find must be long enough to pick out one place.
    // If it is absent, the assertion records a failure and leaves this function with the file
    // unchanged, but the calling test carries on.
    void EditText(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = ReadAll(mDir / file);
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        WriteAll(mDir / file, text.replace(at, from.size(), to));
    }

private:
    static inline int sCopies = 0;  // several copies in one test each get their own folder
    pm::testing::TestDirectory mTemp;
    fs::path mDir;
};

}  // namespace

TEST(FieldContent, ShippedContentLoads) {
    const FieldContent& f = Shipped();
    EXPECT_EQ(f.Pictures.size(), static_cast<size_t>(kPixelObjectTypeCount));
    EXPECT_EQ(f.Holes.HolePositions.size(), pm::testing::kHoleSlotCount);
    EXPECT_EQ(f.Holes.HolePositionsDataList.size(), pm::testing::kHoleSlotCount);
    EXPECT_EQ(f.Paths.PathDatas.size(), pm::testing::kRingCount);
    // One pose per highest level and count for any number of holes, and closer ones by number.
    EXPECT_EQ(std::count_if(f.Camera.cameraPositionDatas.begin(), f.Camera.cameraPositionDatas.end(),
                            [](const CameraPositionData& d) { return d.HoleCount == 0; }),
              static_cast<long>(pm::testing::kCameraFramingCount));
    ASSERT_GE(f.Levels.size(), 2u);
    ASSERT_EQ(f.Levels[0].Spawners.size(), pm::testing::kRingCount + 1) << "one per ring and a display spawner";
    EXPECT_TRUE(f.Levels[0].Spawners.back().isShowPath);
    EXPECT_TRUE(f.Paths.Shapes[static_cast<size_t>(f.Paths.Paths[0])].IsFigureOfEight);
    EXPECT_FALSE(f.ColorOfGalaxies.empty());
}

TEST(FieldContent, PicturesHaveAboutNinetyCubesAndReadUpright) {
    const FieldContent& f = Shipped();
    std::vector<const Picture*> all;
    for (const Picture& p : f.Pictures) all.push_back(&p);
    all.push_back(&f.GoldenFish);
    for (const Picture* p : all) {
        int n = p->OpaqueCount();
        EXPECT_GE(n, 80) << p->Name;
        EXPECT_LE(n, 100) << p->Name;
        // More than the running-low limit at the top level, or rings 2-6 (whose lap starts on
        // the unseen stretch) would drop the object the moment it is made.
        EXPECT_GT(n, RunningLowLimit(kMaxHoleLevel)) << p->Name;
    }
    // Row 0 is the art's last line: the flag's pole foot is at the bottom left, its knob top left.
    const Picture& flag = f.Pictures[static_cast<size_t>(PixelObjectType::Flag)];
    // At takes the column, then the row counted upwards, so (2, 0) is the third cell of the foot
    // and (0, 1) the pole just above it.
    EXPECT_EQ(flag.At(2, 0), flag.At(0, 1));                // the foot "PPP" is pole grey
    EXPECT_EQ(flag.At(2, 1).a, 0.0f);                       // right of the pole, above the foot: empty
    EXPECT_NE(flag.At(0, flag.Height - 1), flag.At(0, 1));  // the knob is not pole grey
}

// For each of the 5^5 - 1 = 3124 sets, PlaceHoles lays out the holes and RingScales sizes the
// rings. The test then checks that no two holes overlap and that each hole lies close to its own
// ring.
TEST(FieldContent, EveryReachableHoleStandsOnItsRing) {
    const FieldContent& f = Shipped();
    const HoleContent& holes = f.Holes;
    // Many sets give a ring the same scale, so each ring keeps a list of sampled points per scale
    // instead of sampling again for every hole.
    struct RingCache {
        float scale = -1;
        std::vector<Vec3> points;
    };
    std::vector<std::vector<RingCache>> cache(f.Paths.PathDatas.size());
    std::vector<BezierPath> rings;
    for (const PathDataRecord& ring : f.Paths.PathDatas) {
        // The first record's shape stands for the whole ring because the loader rejects a ring
        // whose records name different shapes.
        const PathShape& s = f.Paths.Shapes[static_cast<size_t>(ring.pathHoleInfoDatas[0].Shape)];
        rings.emplace_back(s.Anchors, s.Closed);
    }
    // The returned reference points into cache[ring], and adding a new scale for that ring may
    // move its entries. It is good only until the next call for the same ring, so the loop below
    // asks again for each hole.
    auto ringPoints = [&](size_t ring, float scale) -> const std::vector<Vec3>& {
        for (const RingCache& c : cache[ring]) {
            // Exact float comparison is enough: the same widths summed in the same order give the
            // same value, and a near miss would only add another entry.
            if (c.scale == scale) return c.points;
        }
        const PathShape& s = f.Paths.Shapes[static_cast<size_t>(f.Paths.PathDatas[ring].pathHoleInfoDatas[0].Shape)];
        RingCache c{scale, {}};
        const int samples = 600;
        // The samples run from 0 to 599/600 of the length. The end point is left out because the
        // distance loop joins the last sample back to the first.
        for (int i = 0; i < samples; ++i) {
            // The scale widens the path about its own origin before Position is added, so Position
            // itself is not scaled.
            c.points.push_back(s.Position + rings[ring].PointAtDistance(rings[ring].Length() * i / samples) * scale);
        }
        cache[ring].push_back(std::move(c));
        return cache[ring].back().points;
    };

    float worst = 0;
    for (const std::vector<int>& levels : ReachableHoleSets()) {
        std::vector<PlacedHole> placed = PlaceHoles(holes, levels);
        ASSERT_EQ(placed[0].slot, 0) << "the highest hole stands on the root";
        std::vector<float> scales = RingScales(f.Paths, placed);
        for (size_t a = 0; a < placed.size(); ++a) {
            for (size_t b = a + 1; b < placed.size(); ++b) {
                float apart = Distance(placed[a].position, placed[b].position);
                float needed = holes.HoleRadius[static_cast<size_t>(placed[a].level - 1)] +
                               holes.HoleRadius[static_cast<size_t>(placed[b].level - 1)];
                // PlaceHoles sets neighbours exactly touching: radii of 2 and 1.5 would put the
                // centres 3.5 apart. The 0.001 of slack keeps rounding from making such a pair
                // look overlapped.
                ASSERT_GE(apart + 1e-3f, needed) << "holes overlap with " << levels.size() << " holes";
            }
            // PathIdOfSlot counts rings from 1, while PathDatas, cache and scales count from 0.
            size_t ring = static_cast<size_t>(PathIdOfSlot(placed[a].slot) - 1);
            const std::vector<Vec3>& pts = ringPoints(ring, scales[ring]);
            float miss = 1e9f;
            for (size_t i = 0; i < pts.size(); ++i) {
                Vec3 p = pts[i], q = pts[(i + 1) % pts.size()], h = placed[a].position;
                Vec3 pq = q - p;
                // Finds the nearest point on the segment, not the nearest sample, so the gaps
                // between samples do not add to the miss. With p = (0, 0, 0), q = (2, 0, 0) and h
                // = (3, 0, 1), t is 6 / 4 = 1.5, clamped to 1, so q is nearest and the miss is
                // about 1.41. The 1e-9 floor avoids dividing by zero when two samples coincide.
                float t = Clamp01(Dot(h - p, pq) / std::max(1e-9f, Dot(pq, pq)));
                miss = std::min(miss, Distance(h, p + pq * t));
            }
            worst = std::max(worst, miss);
            // Within 3 units of a hole centre a passing picture lies inside the trigger.
            ASSERT_LE(miss, 3.0f) << "ring " << ring + 1 << " misses the hole on slot " << placed[a].slot + 1 << " by "
                                  << miss << " with " << levels.size() << " holes";
        }
    }
    // Puts the largest miss in the test report, to show how much of the 3 units is used. A fatal
    // check above ends the test before this is recorded.
    RecordProperty("worst_miss", std::to_string(worst));
}

// Each case breaks one rule in a fresh copy and expects the load to fail with the file's path
// first and the rule's wording after it. An edit must leave the neighbouring rules intact, or the
// message may be about one of those instead.
TEST(FieldContent, BrokenContentNamesTheFileAndTheRule) {
    using Edit = std::function<void(ContentCopy&)>;
    auto json = [](std::string file, std::function<void(Json&)> edit) -> Edit {
        return [file, edit](ContentCopy& c) { c.EditJson(file, edit); };
    };
    struct Case {
        const char* name;
        Edit edit;
        const char* file;
        const char* rule;
    };
    const Case cases[] = {
        {"slot index out of place", json("field/holes.json", [](Json& j) { j["HolePositions"][3]["Index"] = 4; }),
         "field/holes.json", "Index must equal its place in the list"},
        {"slot with no neighbour",
         json("field/holes.json",
              [](Json& j) {
                  // A side slot's neighbour is one column nearer the centre in the same row, so
                  // from (-3, 2) the loader looks for (-2, 2) and finds none.
                  j["HolePositions"][7]["Coordinate"] = {-3, 2};
              }),
         "field/holes.json", "no neighbour at (-2, 2)"},
        {"slot on the wrong ring", json("field/holes.json", [](Json& j) { j["HolePositions"][4]["Path"] = 2; }),
         "field/holes.json", "sits on ring 3"},
        {"side slot in the root row",
         json("field/holes.json",
              [](Json& j) {
                  // PlaceHoles works out a position only for slots whose y is not 0, so a side
                  // slot in row 0 would never be moved sideways.
                  j["HolePositions"][19]["Coordinate"] = {1, 0};
              }),
         "field/holes.json", "side slot in the root row"},
        {"too few slots", json("field/holes.json", [](Json& j) { j["HolePositions"].erase(19); }), "field/holes.json",
         "needs one for each of the 20 holes"},
        {"layout with a missing hole",
         json("field/holes.json", [](Json& j) { j["HolePositionsDataList"][4]["HolePropertiesList"].erase(4); }),
         "field/holes.json", "must list exactly HoleCount"},
        {"layout for the wrong count",
         json("field/holes.json", [](Json& j) { j["HolePositionsDataList"][5]["HoleCount"] = 7; }), "field/holes.json",
         "layout at place n - 1 must be for n holes"},
        {"two holes on one slot",
         json("field/holes.json",
              [](Json& j) { j["HolePositionsDataList"][2]["HolePropertiesList"][2]["PositionId"] = 2; }),
         "field/holes.json", "second hole on slot 2"},
        {"slot number out of range",
         json("field/holes.json",
              [](Json& j) { j["HolePositionsDataList"][1]["HolePropertiesList"][1]["PositionId"] = 21; }),
         "field/holes.json", "slot numbers count from 1 to 20"},
        {"centre hole before the one behind it",
         json("field/holes.json",
              [](Json& j) { j["HolePositionsDataList"][1]["HolePropertiesList"][1]["PositionId"] = 5; }),
         "field/holes.json", "before the slot behind it"},
        {"side hole with nothing inward",
         json("field/holes.json",
              [](Json& j) { j["HolePositionsDataList"][0]["HolePropertiesList"][0]["PositionId"] = 3; }),
         "field/holes.json", "walking inwards finds no earlier hole"},
        {"layouts stop short", json("field/holes.json", [](Json& j) { j["HolePositionsDataList"].erase(19); }),
         "field/holes.json", "needs every count up to 20"},
        {"bad direction",
         json("field/holes.json",
              [](Json& j) { j["HolePositionsDataList"][0]["HolePropertiesList"][0]["Direction"] = "Left"; }),
         "field/holes.json", "\"Forward\" or \"Back\""},
        {"a hole level without colours", json("field/holes.json", [](Json& j) { j["HoleColors"].erase(4); }),
         "field/holes.json", "one entry per hole level"},
        {"missing shape choice",
         json("field/paths.json", [](Json& j) { j["PathDatas"][1]["pathHoleInfoDatas"].erase(19); }),
         "field/paths.json", "no shape for 4 hole(s) of highest level 5"},
        {"unknown shape",
         json("field/paths.json", [](Json& j) { j["PathDatas"][2]["pathHoleInfoDatas"][3]["Path"] = "Nowhere"; }),
         "field/paths.json", "which Shapes does not hold"},
        {"two shapes on one ring",
         json("field/paths.json",
              [](Json& j) {
                  // The renamed copy is a real entry in Shapes, so the new name resolves and the
                  // unknown-shape rule stays quiet. Only one record of the ring is switched to it,
                  // which leaves the ring with two shapes.
                  Json extra = j["Shapes"][2];
                  extra["Name"] = "Ring3b";
                  j["Shapes"].push_back(extra);
                  j["PathDatas"][2]["pathHoleInfoDatas"][5]["Path"] = "Ring3b";
              }),
         "field/paths.json", "must name one shape"},
        {"widths differ within a level",
         json("field/paths.json", [](Json& j) { j["PathDatas"][3]["pathHoleInfoDatas"][1]["MinScale"] = 9.0; }),
         "field/paths.json", "resizing reads only the first"},
        {"eight that is not its radius",
         json("field/paths.json", [](Json& j) { j["Shapes"][0]["SmallRadius"] = 12.0; }), "field/paths.json",
         "not the figure of eight of its SmallRadius"},
        {"single-hole level missing", json("field/paths.json", [](Json& j) { j["PathInfoDataWasOneHoles"].erase(2); }),
         "field/paths.json", "no single-hole record for level 3"},
        {"rings fewer than slots reach", json("field/paths.json", [](Json& j) { j["PathDatas"].erase(5); }),
         "field/paths.json", "hole slots reach ring 6"},
        {"one level only", json("field/levels.json", [](Json& j) { j["Levels"].erase(1); }), "field/levels.json",
         "at least two levels"},
        {"unknown picture",
         json("field/levels.json",
              [](Json& j) { j["Levels"][0]["Spawners"][2]["LevelPixelObjectList"][0] = "Teapot"; }),
         "field/levels.json", "\"Teapot\", which is not a PixelObjectType"},
        {"ring without a spawner", json("field/levels.json", [](Json& j) { j["Levels"][0]["Spawners"].erase(5); }),
         "field/levels.json", "no producing spawner for ring 6"},
        {"display spawner first",
         json("field/levels.json",
              [](Json& j) {
                  auto& list = j["Levels"][0]["Spawners"];
                  // Copied before the erase, which ends the life of the element back() refers to.
                  // Moving the spawner instead of deleting it keeps their number the same, so only
                  // the order is wrong.
                  Json display = list.back();
                  list.erase(list.size() - 1);
                  list.insert(list.begin() + 1, display);
              }),
         "field/levels.json", "a producing second spawner"},
        {"spawner without production points",
         json("field/levels.json",
              [](Json& j) { j["Levels"][1]["Spawners"][0]["ProductionPointList"] = Json::array(); }),
         "field/levels.json", "at least one production point"},
        {"missing camera pose",
         json("field/camera.json",
              [](Json& j) {
                  Json& poses = j["cameraPositionDatas"];
                  for (size_t i = 0; i < poses.size(); ++i) {
                      // A pose with a HoleCount serves one exact number of holes, so the one to
                      // remove is the general pose without it. If none matches, the copy stays
                      // whole, the load succeeds and the case fails.
                      if (poses[i]["MaximumHoleLevel"] == 3 && poses[i]["MaximumHaleCount"] == 2 &&
                          !poses[i].contains("HoleCount")) {
                          poses.erase(i);
                          return;
                      }
                  }
              }),
         "field/camera.json", "no pose for highest level 3 with 2 hole(s)"},
        {"camera pose for fewer holes than its count",
         json("field/camera.json", [](Json& j) { j["cameraPositionDatas"][2]["HoleCount"] = 1; }),  // (1, 2)
         "field/camera.json", "a number of holes play cannot reach"},
        {"black galaxy", json("field/galaxies.json", [](Json& j) { j["ColorOfGalaxies"][1] = "#000000"; }),
         "field/galaxies.json", "is black"},
        {"picture count out of date",
         json("field/pictures.json", [](Json& j) { j["Pictures"][9]["OpaqueTexels"] = 95; }), "field/pictures.json",
         "run tools/generate_field.py"},
        {"pictures out of order",
         json("field/pictures.json", [](Json& j) { std::swap(j["Pictures"][0], j["Pictures"][1]); }),
         "field/pictures.json", "PixelObjectType order"},
        {"colour the palette lacks",
         [](ContentCopy& c) { c.EditText("pictures/heart.txt", ".RRR....RRR.", ".RRR....RRQ."); }, "pictures/heart.txt",
         "'Q', which the palette does not define"},
        {"ragged art", [](ContentCopy& c) { c.EditText("pictures/heart.txt", ".RRR....RRR.", ".RRR....RRR"); },
         "pictures/heart.txt", "every row must be as wide"},
        {"too thin a picture",
         [](ContentCopy& c) {
             // The art loses two rows of 12 cells, and the picture's record is changed to 70
             // texels and 9 rows to keep in step. Otherwise the rule about an outdated count could
             // stop the load first. The load then fails because 70 is not more than 90.
             c.EditText("pictures/heart.txt", "RRRRRRRRRRRd\nRRRRRRRRRRdd\n", "");
             c.EditJson("field/pictures.json", [](Json& j) {
                 j["Pictures"][9]["OpaqueTexels"] = 70;
                 j["Pictures"][9]["Height"] = 9;
             });
         },
         "pictures/heart.txt", "needs more than 90"},
        {"not JSON", [](ContentCopy& c) { WriteAll(c.Dir() / "field/camera.json", "{\"cameraPositionDatas\": ["); },
         "field/camera.json", "is not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop so that no edit carries over into the next case.
        ContentCopy copy;
        c.edit(copy);
        std::string error;
        EXPECT_FALSE(LoadFieldContent(copy.Dir(), &error).has_value());
        // Searching backwards from place 0 can match only at the very start, so this is a
        // starts-with test: 0 for "field/holes.json: ...", npos when the path comes later or not
        // at all.
        EXPECT_EQ(error.rfind(std::string(c.file) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.rule), std::string::npos) << error;
    }
    // The control: without it, the cases above could pass merely because copying had broken the
    // content.
    ContentCopy untouched;
    EXPECT_TRUE(LoadFieldContent(untouched.Dir()).has_value()) << "the copy itself loads";
}
