// Steady-state frames must not touch the heap: cubes by the thousand move, spin and enter
// triggers every frame, and a stutter from the allocator is visible on a phone.
#include <gtest/gtest.h>

#include "support/allocation_counter.h"
#include "support/busy_world.h"
#include "util/pool_object.h"
#include "util/pool_system.h"

using pm::testing::HeapAllocations;

TEST(Allocation, SteadyFramesOfATenThousandObjectWorldAllocateNothing) {
    pm::testing::BusyWorld w(100, 99, 20);
    ASSERT_EQ(w.world.ObjectCount(), 10020);
    for (int i = 0; i < 60; ++i) w.world.Step(1.0f / 60.0f);  // warm up
    long long before = HeapAllocations();
    long long entersBefore = w.holes[0]->enters + w.holes[5]->enters;
    for (int i = 0; i < 120; ++i) w.world.Step(1.0f / 60.0f);
    EXPECT_EQ(HeapAllocations() - before, 0);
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
    long long before = HeapAllocations();
    for (int i = 0; i < 20; ++i) cycle();
    EXPECT_EQ(HeapAllocations() - before, 0);
    pm::PoolSystem::ClearPools();
}
