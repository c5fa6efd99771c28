// The renderer over the bench's journeys (bench/journeys.h), every change from the terminal
// state the one before left, as the terminal backend runs it: libvterm shows every frame on
// every kind of terminal the renderer draws for, and no change costs more bytes than
// ncurses sends for it (bench/ncurses_replay.h, the stock xterm-256color terminfo).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "bench/journeys.h"
#include "bench/ncurses_replay.h"
#include "console/terminal/renderer.h"
#include "tests/support/vterm_picture.h"
#include "tests/support/vterm_screen.h"

namespace {

using console::RenderOptions;

const std::vector<bench::Journey>& AllJourneys() {
  static const std::vector<bench::Journey> journeys =
      bench::Journeys({"menus", "listing", "movecount"});
  return journeys;
}

struct Terminal {
  const char* name;
  RenderOptions options;
};

std::vector<Terminal> Terminals() {
  const RenderOptions bare = console::TerminalRenderOptions(console::kDefaultAttribute);
  RenderOptions synced = bare, repeated = bare, wide = bare, all = bare;
  synced.synchronized_output = true;
  repeated.repeat_glyphs = true;
  wide.wide_glyphs = true;
  all.synchronized_output = all.repeat_glyphs = all.wide_glyphs = true;
  return {{"bare", bare},
          {"with 2026", synced},
          {"with REP", repeated},
          {"wide glyphs", wide},
          {"2026, REP and wide glyphs", all}};
}

// The bytes of every change of `journey`, after feeding each to `vt` where one is given.
std::vector<std::size_t> Bytes(const bench::Journey& journey, const RenderOptions& options,
                               test_support::VtermScreen* vt = nullptr) {
  console::TerminalImage shown;
  const std::string first = console::RenderFirstPicture(shown, options);
  if (vt != nullptr) vt->Feed("\x1b[?7l" + first);
  std::vector<std::size_t> bytes;
  for (const bench::ScreenChange& change : journey.changes) {
    const std::string sent = console::Render(shown, change.to, options);
    bytes.push_back(sent.size());
    if (vt == nullptr) continue;
    vt->Feed(sent);
    EXPECT_TRUE(test_support::VtermShows(*vt, change.to, options.startup_attribute))
        << journey.name << ": " << change.name;
  }
  return bytes;
}

TEST(RendererOnJourneys, TerminalShowsEveryFrame) {
  for (const Terminal& terminal : Terminals()) {
    SCOPED_TRACE(terminal.name);
    for (const bench::Journey& journey : AllJourneys()) {
      test_support::VtermScreen vt;
      Bytes(journey, terminal.options, &vt);
    }
  }
}

// On a terminal with REP too, which ncurses' stock entry gives it.
TEST(RendererOnJourneys, NoChangeCostsMoreThanNcurses) {
  for (const bench::Journey& journey : AllJourneys()) {
    const std::vector<std::size_t> ncurses = bench::NcursesBytes(journey, bench::Terminfo::kStock);
    for (const Terminal& terminal : Terminals()) {
      if (terminal.options.wide_glyphs) continue;  // absolute moves where ncurses has none
      const std::vector<std::size_t> ours = Bytes(journey, terminal.options);
      ASSERT_EQ(ours.size(), ncurses.size());
      for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_LE(ours[i], ncurses[i])
            << terminal.name << ", " << journey.name << ": " << journey.changes[i].name;
      }
    }
  }
}

}  // namespace
