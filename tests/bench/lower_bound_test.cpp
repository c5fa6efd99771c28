// The move, travel and SGR costs the lower bound is built on, checked against shortest-path
// searches over single moves, writes and SGR parameters: the moves and travel on small
// screens, the SGRs in full. The full screen's moves and travel, and the bound itself against
// an exhaustive search, are in lower_bound_exhaustive_test.cpp.
#include "bench/bound/lower_bound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

#include "bench/bound/tour_bound.h"
#include "console/terminal/pen.h"
#include "console/terminal/renderer.h"
#include "tests/bench/exhaustive_search.h"
#include "tests/bench/travel_checks.h"

namespace bench {
namespace {

using exhaustive::AllSgr;
using exhaustive::ExpectFewestBytes;
using exhaustive::ExpectPassTravelFewestBytes;
using exhaustive::Len;
using exhaustive::Sgr;
using exhaustive::SgrOf;
using exhaustive::Size;

// On a tiny and a small screen, 12 random starts each; the full screen is among the proofs
// (lower_bound_exhaustive_test.cpp).
constexpr Size kSmallScreens[] = {{4, 3}, {12, 11}};

TEST(LowerBoundMoves, AreTheFewestBytesOfAnySequenceOfMoves) {
  for (const Size size : kSmallScreens) ExpectFewestBytes(MinMoveBytes, false, 7, size, 12, true);
}

TEST(LowerBoundTravel, AreTheFewestBytesOfAnySequenceOfMovesAndWrites) {
  for (const Size size : kSmallScreens)
    ExpectFewestBytes(MinTravelBytes, true, 11, size, 12, false);
}

TEST(LowerBoundTravel, PassesOverPaidCellsAreTheFewestBytesOfAnySequence) {
  std::mt19937 random(5);
  for (const Size size : kSmallScreens) ExpectPassTravelFewestBytes(size, random);
}

TEST(LowerBoundSgr, IsTheShortestSequenceAndNeverLongerThanTheRenderers) {
  for (const int startup_code : {0x07, 0x17, 0x0F}) {
    const auto startup = static_cast<std::uint8_t>(startup_code);
    for (int a = 0; a < 256; ++a) {
      const std::map<Sgr, int> all = AllSgr(SgrOf(static_cast<std::uint8_t>(a), startup));
      for (int b = 0; b < 256; ++b) {
        const auto from = static_cast<std::uint8_t>(a);
        const auto to = static_cast<std::uint8_t>(b);
        const int truth = all.at(SgrOf(to, startup));
        ASSERT_EQ(MinSgrBytes(from, to, startup), truth)
            << a << " -> " << b << " startup " << int{startup};
        EXPECT_GE(Len(console::ShortestSgr(from, to, startup)), truth);
      }
    }
  }
}

}  // namespace
}  // namespace bench
