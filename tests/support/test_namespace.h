// The test namespace: every fixture, helper and constant of tests/support and the per-folder
// fixtures lives in pm::testing. (Inside `using namespace pm;` write pm::testing::X, since
// GoogleTest's own ::testing is visible there too.)
#pragma once

namespace pm::testing {}

namespace pm {
// Earlier names of the test namespace, kept so fixtures written against them still compile.
namespace support = testing;
namespace test = testing;
}  // namespace pm
