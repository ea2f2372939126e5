// Our trigger pass beside two physics libraries doing the same job, in the same process: Bullet's
// broadphase (its overlapping pairs each step, tested exactly and diffed into enters and exits)
// and Box2D's sensors (begin and end contact calls). Each engine moves the same cubes past the
// same holes every step:
//
//   cubes   spheres of radius 0.05, in pictures of 100 (a 10 x 10 grid, 0.1 apart); each picture
//           rides a circle of radius 8 about the origin, so every cube moves every step
//   holes   20 triggers on the same circle: even ones spheres of radius 1.5, odd ones boxes of
//           edge 2.4
//
// One benchmark iteration is one 60 Hz step of each engine, timed separately and interleaved,
// so the three see the same machine. The time column is ours; the counters give each peer's
// time per step and its ratio to ours (above 1: the peer is slower), and each engine's enters,
// which must agree (up to a few touching cases that float rounding decides either way).
//
// The peers are optional: without them at build time the benchmark says so and skips them.
// Both work in metres at ten times our scale (a 0.5 m cube, 15 m holes), inside the range
// they are tuned for; overlap tests do not depend on the scale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/world/world.h"
#include "support/busy_world.h"

#if defined(PIXELMAW_PEER_BULLET)
#include <btBulletCollisionCommon.h>
#endif
#if defined(PIXELMAW_PEER_BOX2D)
#include <box2d/box2d.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kPerPicture = 100;
constexpr int kSide = 10;             // cubes per row of a picture
constexpr float kCubeSpacing = 0.1f;  // between cube centres
constexpr float kCubeRadius = 0.05f;
constexpr int kHoles = 20;
constexpr float kRing = 8;  // radius of the circle the holes sit on and the pictures ride
constexpr float kHoleRadius = 1.5f;
constexpr float kHoleBoxEdge = 2.4f;
constexpr float kPeerScale = 10;  // our units -> the peers' metres
constexpr int kWarmUpSteps = 10;

struct Vec2f {
    float x, z;
};

// The shared scene, in our units: where the pictures and holes are at a step.
struct PeerField {
    int pictures;
    explicit PeerField(int cubes) : pictures(cubes / kPerPicture) {}
    int Cubes() const { return pictures * kPerPicture; }

    static Vec2f Hole(int h) {
        const float a = 6.2831853f * static_cast<float>(h) / static_cast<float>(kHoles);
        return {std::cos(a) * kRing, std::sin(a) * kRing};
    }
    static bool HoleIsBox(int h) { return h % 2 == 1; }
    static Vec2f Picture(int p, float t) {
        const float a = t * 0.5f + static_cast<float>(p);
        return {std::cos(a) * kRing, std::sin(a) * kRing};
    }
    static Vec2f CubeOffset(int i) {
        return {kCubeSpacing * static_cast<float>(i % kSide), kCubeSpacing * static_cast<float>(i / kSide)};
    }
};

// The same exact test our triggers make: a sphere of radius r at (x, z) against hole h.
bool Touches(int h, Vec2f c, float r) {
    const Vec2f o = PeerField::Hole(h);
    const float dx = c.x - o.x, dz = c.z - o.z;
    if (!PeerField::HoleIsBox(h)) {
        const float reach = kHoleRadius + r;
        return dx * dx + dz * dz <= reach * reach;
    }
    const float half = kHoleBoxEdge * 0.5f;
    const float ox = std::max(std::fabs(dx) - half, 0.0f), oz = std::max(std::fabs(dz) - half, 0.0f);
    return ox * ox + oz * oz <= r * r;
}

// --- Ours ---------------------------------------------------------------------------------

struct OursEngine {
    pm::World world;
    std::vector<pm::GameObject*> pictures;
    std::vector<pm::testing::Counter*> holes;

    explicit OursEngine(const PeerField& field) {
        for (int h = 0; h < kHoles; ++h) {
            pm::GameObject& hole = world.CreateObject("hole");
            const Vec2f at = PeerField::Hole(h);
            hole.GetTransform().SetPosition({at.x, 0, at.z});
            pm::Collider* trigger = nullptr;
            if (PeerField::HoleIsBox(h)) {
                trigger = &hole.AddComponent<pm::BoxCollider>(pm::Vec3{kHoleBoxEdge, kHoleBoxEdge, kHoleBoxEdge});
            } else {
                trigger = &hole.AddComponent<pm::SphereCollider>(kHoleRadius);
            }
            trigger->SetTrigger(true);
            trigger->AddTagFilter("Pixel");
            holes.push_back(&hole.AddComponent<pm::testing::Counter>());
        }
        for (int p = 0; p < field.pictures; ++p) {
            pm::GameObject& picture = world.CreateObject("picture");
            for (int i = 0; i < kPerPicture; ++i) {
                pm::GameObject& cube = world.CreateObject("cube", &picture.GetTransform());
                cube.SetTag("Pixel");
                const Vec2f o = PeerField::CubeOffset(i);
                cube.GetTransform().SetLocalPosition({o.x, 0, o.z});
                cube.GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});
                cube.AddComponent<pm::SphereCollider>(kCubeRadius / 0.1f);
            }
            pictures.push_back(&picture);
        }
    }

    void Step(float t) {
        for (size_t p = 0; p < pictures.size(); ++p) {
            const Vec2f at = PeerField::Picture(static_cast<int>(p), t);
            pictures[p]->GetTransform().SetLocalPosition({at.x, 0, at.z});
        }
        world.Physics().Step();
    }

    long long Enters() const {
        long long n = 0;
        for (const auto* h : holes) n += h->enters;
        return n;
    }
};

// Contacts as (cube, hole) pairs, diffed step to step into enters and exits.
class ContactDiff {
public:
    explicit ContactDiff(int cubes) : mInside(static_cast<size_t>(cubes) * kHoles, 0) {}
    // Call for every pair in contact this step, then EndStep.
    void Touching(int cube, int hole) {
        uint8_t& state = mInside[Index(cube, hole)];
        if (state == 0) ++enters;
        state = 2;  // seen this step
        mNow.push_back(Index(cube, hole));
    }
    void EndStep() {
        for (size_t i : mBefore) {
            if (mInside[i] == 1) {  // not seen again
                mInside[i] = 0;
                ++exits;
            }
        }
        for (size_t i : mNow) mInside[i] = 1;
        mBefore.swap(mNow);
        mNow.clear();
    }
    long long enters = 0, exits = 0;

private:
    static size_t Index(int cube, int hole) { return static_cast<size_t>(cube) * kHoles + static_cast<size_t>(hole); }
    std::vector<uint8_t> mInside;  // 0 out, 1 in at the last step, 2 seen this step
    std::vector<size_t> mBefore, mNow;
};

// --- Bullet: the broadphase's pairs -------------------------------------------------------
// Its dynamic tree with the default immediate pair search: the deferred one
// (m_deferedcollide) is several times slower on this load.

#if defined(PIXELMAW_PEER_BULLET)
struct BulletEngine {
    static constexpr int kCubeGroup = 1, kHoleGroup = 2;  // cubes meet holes only
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    std::vector<btBroadphaseProxy*> cubes;
    std::vector<intptr_t> ids;  // proxies' user pointers: cube index, or -1 - hole index
    int pictureCount;
    ContactDiff diff;

    explicit BulletEngine(const PeerField& field) : pictureCount(field.pictures), diff(field.Cubes()) {
        const int total = field.Cubes() + kHoles;
        ids.resize(static_cast<size_t>(total));
        for (int h = 0; h < kHoles; ++h) {
            const Vec2f at = PeerField::Hole(h);
            const float half = (PeerField::HoleIsBox(h) ? kHoleBoxEdge * 0.5f : kHoleRadius) * kPeerScale;
            const btVector3 c(at.x * kPeerScale, 0, at.z * kPeerScale), e(half, half, half);
            ids[static_cast<size_t>(h)] = -1 - h;
            broadphase.createProxy(c - e, c + e, SPHERE_SHAPE_PROXYTYPE, &ids[static_cast<size_t>(h)], kHoleGroup,
                                   kCubeGroup, &dispatcher);
        }
        for (int i = 0; i < field.Cubes(); ++i) {
            const btVector3 far(1e4f, 0, 1e4f), e(1, 1, 1);
            intptr_t& id = ids[static_cast<size_t>(kHoles + i)];
            id = i;
            cubes.push_back(broadphase.createProxy(far - e, far + e, SPHERE_SHAPE_PROXYTYPE, &id, kCubeGroup,
                                                   kHoleGroup, &dispatcher));
        }
    }

    void Step(float t) {
        const float r = kCubeRadius * kPeerScale;
        const btVector3 e(r, r, r);
        for (int p = 0; p < pictureCount; ++p) {
            const Vec2f at = PeerField::Picture(p, t);
            for (int i = 0; i < kPerPicture; ++i) {
                const Vec2f o = PeerField::CubeOffset(i);
                const btVector3 c((at.x + o.x) * kPeerScale, 0, (at.z + o.z) * kPeerScale);
                broadphase.setAabb(cubes[static_cast<size_t>(p * kPerPicture + i)], c - e, c + e, &dispatcher);
            }
        }
        broadphase.calculateOverlappingPairs(&dispatcher);
        btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int k = 0; k < pairs.size(); ++k) {
            intptr_t a = *static_cast<intptr_t*>(pairs[k].m_pProxy0->m_clientObject);
            intptr_t b = *static_cast<intptr_t*>(pairs[k].m_pProxy1->m_clientObject);
            if (a < 0) std::swap(a, b);
            if (a < 0 || b >= 0) continue;  // the filter lets only cube-hole pairs through
            const int cube = static_cast<int>(a), hole = static_cast<int>(-1 - b);
            const Vec2f at = PeerField::Picture(cube / kPerPicture, t), o = PeerField::CubeOffset(cube % kPerPicture);
            if (Touches(hole, {at.x + o.x, at.z + o.z}, kCubeRadius)) diff.Touching(cube, hole);
        }
        diff.EndStep();
    }
    long long Enters() const { return diff.enters; }
};
#endif

// --- Box2D: sensors -----------------------------------------------------------------------

#if defined(PIXELMAW_PEER_BOX2D)
struct Box2dEngine final : b2ContactListener {
    static constexpr uint16_t kCubeBits = 1, kHoleBits = 2;  // cubes meet holes only
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> cubes;
    int pictureCount;
    long long enters = 0, exits = 0;

    explicit Box2dEngine(const PeerField& field) : pictureCount(field.pictures) {
        world.SetContactListener(this);
        world.SetAllowSleeping(false);
        // Holes: sensors on dynamic bodies that nothing moves (a sensor needs one dynamic side).
        for (int h = 0; h < kHoles; ++h) {
            const Vec2f at = PeerField::Hole(h);
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(at.x * kPeerScale, at.z * kPeerScale);
            def.allowSleep = false;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            b2PolygonShape box;
            b2FixtureDef fixture;
            if (PeerField::HoleIsBox(h)) {
                const float half = kHoleBoxEdge * 0.5f * kPeerScale;
                box.SetAsBox(half, half);
                fixture.shape = &box;
            } else {
                circle.m_radius = kHoleRadius * kPeerScale;
                fixture.shape = &circle;
            }
            fixture.isSensor = true;
            fixture.density = 1;
            fixture.filter.categoryBits = kHoleBits;  // neighbouring holes overlap: they must not meet
            fixture.filter.maskBits = kCubeBits;
            body->CreateFixture(&fixture);
        }
        // Cubes: kinematic bodies placed every step, as our pictures carry theirs.
        for (int i = 0; i < field.Cubes(); ++i) {
            b2BodyDef def;
            def.type = b2_kinematicBody;
            def.position.Set(1e4f, 1e4f);
            def.allowSleep = false;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = kCubeRadius * kPeerScale;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.filter.categoryBits = kCubeBits;
            fixture.filter.maskBits = kHoleBits;
            body->CreateFixture(&fixture);
            cubes.push_back(body);
        }
    }

    void Step(float t) {
        for (int p = 0; p < pictureCount; ++p) {
            const Vec2f at = PeerField::Picture(p, t);
            for (int i = 0; i < kPerPicture; ++i) {
                const Vec2f o = PeerField::CubeOffset(i);
                cubes[static_cast<size_t>(p * kPerPicture + i)]->SetTransform(
                    b2Vec2((at.x + o.x) * kPeerScale, (at.z + o.z) * kPeerScale), 0);
            }
        }
        world.Step(kStep, 8, 3);
    }

    void BeginContact(b2Contact*) override { ++enters; }
    void EndContact(b2Contact*) override { ++exits; }
    long long Enters() const { return enters; }
};
#endif

// Runs `engine` one step and adds its time to `seconds`.
template <class Engine>
void TimedStep(Engine& engine, float t, double& seconds) {
    const auto start = Clock::now();
    engine.Step(t);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_PeerTriggers(benchmark::State& state) {
    const PeerField field(static_cast<int>(state.range(0)));
    OursEngine ours(field);
#if defined(PIXELMAW_PEER_BULLET)
    auto bullet = std::make_unique<BulletEngine>(field);
    double bulletSeconds = 0;
#endif
#if defined(PIXELMAW_PEER_BOX2D)
    auto box2d = std::make_unique<Box2dEngine>(field);
    double box2dSeconds = 0;
#endif
    float t = 0;
    double unused = 0;
    // Every engine finds the starting contacts first; the enters they report are counted too.
    for (int i = 0; i < kWarmUpSteps; ++i, t += kStep) {
        TimedStep(ours, t, unused);
#if defined(PIXELMAW_PEER_BULLET)
        TimedStep(*bullet, t, unused);
#endif
#if defined(PIXELMAW_PEER_BOX2D)
        TimedStep(*box2d, t, unused);
#endif
    }
    double oursSeconds = 0;
    for (auto _ : state) {
        double step = 0;
        TimedStep(ours, t, step);
        oursSeconds += step;
        state.SetIterationTime(step);
#if defined(PIXELMAW_PEER_BULLET)
        TimedStep(*bullet, t, bulletSeconds);
#endif
#if defined(PIXELMAW_PEER_BOX2D)
        TimedStep(*box2d, t, box2dSeconds);
#endif
        t += kStep;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["cubes"] = field.Cubes();
    state.counters["ours_us"] = oursSeconds / steps * 1e6;
    state.counters["ours_enters"] = static_cast<double>(ours.Enters());
#if defined(PIXELMAW_PEER_BULLET)
    state.counters["bullet_us"] = bulletSeconds / steps * 1e6;
    state.counters["bullet_x"] = bulletSeconds / oursSeconds;
    state.counters["bullet_enters"] = static_cast<double>(bullet->Enters());
#endif
#if defined(PIXELMAW_PEER_BOX2D)
    state.counters["box2d_us"] = box2dSeconds / steps * 1e6;
    state.counters["box2d_x"] = box2dSeconds / oursSeconds;
    state.counters["box2d_enters"] = static_cast<double>(box2d->Enters());
#endif
#if !defined(PIXELMAW_PEER_BULLET) || !defined(PIXELMAW_PEER_BOX2D)
    state.SetLabel(
#if !defined(PIXELMAW_PEER_BULLET)
        "Bullet skipped (libbullet-dev not found at build time) "
#endif
#if !defined(PIXELMAW_PEER_BOX2D)
        "Box2D skipped (libbox2d-dev not found at build time)"
#endif
    );
#endif
}
// A fixed number of steps (two game seconds): at 50 000 cubes a peer's step takes tenths of a
// second.
BENCHMARK(BM_PeerTriggers)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Iterations(120)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
