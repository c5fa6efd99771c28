#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/key_event.h"
#include "console/scripted/scripted_backend.h"
#include "console/scripted/scripted_random.h"
#include "listing_expect.h"
#include "sortbench/fill_menu.h"

namespace sortbench {
namespace {

using namespace console::literals;
using test_support::ScreenMatches;
using testing::ListingScreen;
using testing::PutEntries;
using testing::WithoutTurningBar;

constexpr int kCount = 100;
using Values = std::array<int, kMaxElements + 1>;  // 1-based

struct FillCase {
  const char* name;
  MenuAction action;
  std::vector<std::uint32_t> draws;   // queued in this order
  std::vector<std::uint32_t> bounds;  // the k of every RandomBelow(k), in order
  Values master;                      // expected Master[1..kCount]
  std::string_view title;
  int titleColumn;
};

std::ostream& operator<<(std::ostream& out, const FillCase& c) { return out << c.name; }

std::vector<std::uint32_t> Repeat(std::uint32_t value, int times) {
  return std::vector<std::uint32_t>(static_cast<std::size_t>(times), value);
}

std::vector<std::uint32_t> Join(std::initializer_list<std::vector<std::uint32_t>> parts) {
  std::vector<std::uint32_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

FillCase Ascending() {
  // A start of 5, then steps 0, 1, 2 by index: i mod 3.
  FillCase c{"Ascending", FillAscending,
             {5},         Join({{100}, Repeat(3, 99)}),
             {},          "Föltöltés növekedve"_cp437,
             32};
  for (int i = 2; i <= kCount; ++i) c.draws.push_back(static_cast<std::uint32_t>(i % 3));
  c.master = {0, 5, 7, 7, 8, 10, 10, 11};
  int value = 11;
  for (int i = 8; i <= kCount; ++i) {
    value += i % 3;
    c.master[i] = value;
  }
  return c;
}

FillCase Descending() {
  FillCase c{"Descending",
             FillDescending,
             Join({{99}, Repeat(2, 99)}),
             Join({{100}, Repeat(3, 99)}),
             {},
             "Föltöltés csökkenve"_cp437,
             32};
  for (int i = 1; i <= kCount; ++i) c.master[i] = 99 - 2 * (i - 1);  // down to -99
  return c;
}

FillCase Identical() {
  // One draw only, whatever the count.
  FillCase c{"Identical", FillIdentical, {42}, {100}, {}, "Föltöltés azonosakkal"_cp437, 31};
  for (int i = 1; i <= kCount; ++i) c.master[i] = 42;
  return c;
}

FillCase Random() {
  FillCase c{"Random", FillRandom, {}, Repeat(100, 100), {}, "Föltöltés véletlenekkel"_cp437, 30};
  for (int i = 1; i <= kCount; ++i) {
    c.draws.push_back(static_cast<std::uint32_t>(i * 37 % 100));
    c.master[i] = i * 37 % 100;
  }
  return c;
}

FillCase NearlySorted() {
  // Ascending 0..99 (start 0, every step 1), then ten exchanges. The first and the ninth
  // draw k equal to j first (once, then twice) and must draw again.
  const std::vector<std::uint32_t> exchanges = {4,  4,  9,  0,  99, 10, 20, 30, 40, 50, 60, 70,
                                                80, 90, 91, 49, 49, 49, 59, 5,  6,  2,  3};
  FillCase c{"NearlySorted",
             FillNearlySorted,
             Join({{0}, Repeat(1, 99), exchanges}),
             Join({{100}, Repeat(3, 99), Repeat(100, 23)}),
             {},
             "Föltöltés majdnem rendezve"_cp437,
             29};
  for (int i = 1; i <= kCount; ++i) c.master[i] = i - 1;
  const std::pair<int, int> swapped[] = {{5, 10},  {1, 100}, {11, 21}, {31, 41}, {51, 61},
                                         {71, 81}, {91, 92}, {50, 60}, {6, 7},   {3, 4}};
  for (const auto& [j, k] : swapped) std::swap(c.master[j], c.master[k]);
  return c;
}

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, DrawsInOrderFillsMasterCopiesAllOfItAndListsIt) {
  const FillCase& c = GetParam();
  console::ScriptedBackend backend;
  backend.RecordHistory();
  backend.KeyAt(1000, console::KeyEvent::Code(' '));
  console::ScriptedRandom random;
  for (const std::uint32_t draw : c.draws) random.Queue(draw);
  console::Console console(backend, random);
  Workbench bench(console);
  bench.ElementCount = kCount;
  // Left by an earlier, larger fill: a fill of 100 elements must not touch it, and the
  // copy into Work takes it along.
  for (int i = kCount + 1; i <= kMaxElements; ++i) bench.Master[i] = static_cast<std::int16_t>(i);

  c.action(bench);

  EXPECT_EQ(random.bounds(), c.bounds);
  EXPECT_EQ(random.queued(), 0u);
  for (int i = 1; i <= kCount; ++i)
    EXPECT_EQ(bench.Master[i], c.master[i]) << "Master[" << i << "]";
  for (int i = kCount + 1; i <= kMaxElements; ++i) ASSERT_EQ(bench.Master[i], i);
  EXPECT_EQ(bench.Work, bench.Master);

  auto expected = ListingScreen(c.title, c.titleColumn);
  PutEntries(expected, 1, kCount, c.master);
  EXPECT_TRUE(ScreenMatches(WithoutTurningBar(backend.FrameAt(900)), expected));
  // The key ends the listing and leaves a blank screen.
  console.Present();
  EXPECT_TRUE(ScreenMatches(backend.shown(), test_support::ExpectedScreen(test_support::kBright)));
}

INSTANTIATE_TEST_SUITE_P(Patterns, FillTest,
                         ::testing::Values(Ascending(), Descending(), Identical(), Random(),
                                           NearlySorted()),
                         [](const ::testing::TestParamInfo<FillCase>& tc) {
                           return std::string(tc.param.name);
                         });

// Extremes of the patterns at the largest count: the steps accumulate in 32 bits and the
// results still fit their elements (up to 2997 and down to -1998).
TEST(FillExtremesTest, LargestStepsAtAThousandElements) {
  struct ExtremeCase {
    MenuAction action;
    std::uint32_t first;
    std::uint32_t step;
    int last;
  };
  const ExtremeCase cases[] = {
      {FillAscending, 999, 2, 999 + 2 * 999},
      {FillDescending, 0, 2, -2 * 999},
  };
  for (const ExtremeCase& c : cases) {
    console::ScriptedBackend backend;
    backend.KeyAt(1000, console::KeyEvent::Code(' '));
    console::ScriptedRandom random;
    random.Queue(c.first);
    for (int i = 2; i <= kMaxElements; ++i) random.Queue(c.step);
    console::Console console(backend, random);
    Workbench bench(console);
    bench.ElementCount = kMaxElements;
    c.action(bench);
    EXPECT_EQ(bench.Master[kMaxElements], c.last);
    EXPECT_EQ(bench.Work[kMaxElements], c.last);
  }
}

}  // namespace
}  // namespace sortbench
