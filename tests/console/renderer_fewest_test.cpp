// The renderer against the bench's byte bounds (bench/bound): each shortest way of
// renderer_cases.h is one that no sequence of text, SGR, cursor moves and erases beats, as
// the exact search finds; where it is not, the fewest found is written down here.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "bench/bound/exact_bytes.h"
#include "bench/bound/lower_bound.h"
#include "console/terminal/renderer.h"
#include "tests/console/renderer_cases.h"

namespace console {
namespace {

// The states the search may keep: enough for every case but the three largest.
constexpr std::size_t kStates = 400000;

// The cases whose way the search beats, and by what.
const std::map<std::string, std::size_t> kBeaten = {
    // 24 B: along the first row of sides to the right one, down it (LF, BS) and back to the
    // left one (CR), where the renderer goes down the left side and up the right (RI, BS).
    {"SidesOfTwoRowsGoDownOneSideAndUpTheOther", 24},
    // 16 B: `ESC[m a ESC[J` and the last glyph, an erase of all below the first cell where
    // the renderer clears the whole screen (ED 2) and draws both glyphs.
    {"ScreenMostlyGoneIsClearedAndDrawnAfresh", 16},
};

class FewestWay : public ::testing::TestWithParam<renderer_cases::PaintCase> {};

TEST_P(FewestWay, NoSequenceSendsFewerBytes) {
  const RenderOptions options = TerminalRenderOptions(kDefaultAttribute);
  Frame next;
  std::string history;
  const TerminalImage shown = renderer_cases::Prepare(GetParam(), options, next, history);
  const std::size_t way = GetParam().way.size();
  const std::optional<std::size_t> fewest =
      bench::ExactBytes(bench::ScreenOf(shown.frame), shown.pen, bench::ScreenOf(next),
                        options.startup_attribute, way, kStates);
  if (!fewest) GTEST_SKIP() << "the search gave up";
  const auto beaten = kBeaten.find(GetParam().name);
  EXPECT_EQ(*fewest, beaten == kBeaten.end() ? way : beaten->second);
}

INSTANTIATE_TEST_SUITE_P(Renderer, FewestWay, ::testing::ValuesIn(renderer_cases::ShortestWays()),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace console
