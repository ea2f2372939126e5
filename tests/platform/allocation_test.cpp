// Steady-state frames must not touch the heap: cubes by the thousand move, spin and enter
// triggers every frame, and a stutter from the allocator is visible on a phone.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/busy_world.h"
#include "util/pool_object.h"
#include "util/pool_system.h"

namespace {
std::atomic<long long> gAllocations{0};
}

// Counts every allocation of this test program. (g++ cannot see that new and delete are
// replaced together and warns about malloc/free pairs at -O2.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

TEST(Allocation, SteadyFramesOfATenThousandObjectWorldAllocateNothing) {
    pm::testing::BusyWorld w(100, 99, 20);
    ASSERT_EQ(w.world.ObjectCount(), 10020);
    for (int i = 0; i < 60; ++i) w.world.Step(1.0f / 60.0f);  // warm up
    long long before = gAllocations.load();
    long long entersBefore = w.holes[0]->enters + w.holes[5]->enters;
    for (int i = 0; i < 120; ++i) w.world.Step(1.0f / 60.0f);
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_GT(w.holes[0]->enters + w.holes[5]->enters, entersBefore) << "bodies must be passing through holes";
}

TEST(Allocation, WarmPoolsTakeAndParkWithoutAllocating) {
    pm::World world;
    pm::GameObject& tpl = world.CreateTemplate("Popup");
    auto& popupTemplate = tpl.AddComponent<pm::PoolObject>();
    std::vector<pm::PoolObject*> live;
    live.reserve(200);
    auto cycle = [&] {
        for (int i = 0; i < 200; ++i) {
            live.push_back(pm::PoolSystem::InstantiniatePool(&popupTemplate, {1, 2, 3}, pm::Quat::Identity(), nullptr));
        }
        world.Step(1.0f / 60.0f);
        for (pm::PoolObject* p : live) pm::PoolSystem::DestroyPool(p);
        live.clear();
        world.Step(1.0f / 60.0f);
    };
    cycle();  // warm: the copies are made here
    long long before = gAllocations.load();
    for (int i = 0; i < 20; ++i) cycle();
    EXPECT_EQ(gAllocations.load() - before, 0);
    pm::PoolSystem::ClearPools();
}
