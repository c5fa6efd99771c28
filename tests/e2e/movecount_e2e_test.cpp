// movecount on a real terminal: its two fixed reports, the listing pause during the
// random series, and Ctrl-Break.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/journey_screens.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/padded_row.h"
#include "tests/support/terminal_restored.h"

namespace e2e {
namespace {

using test_support::PaddedRow;

bool RandomReportShown(const PtyTerminal& t) {
  return t.Row(1).starts_with("Random ") && t.Row(8) == PaddedRow("   - \" -  maximum: 2797");
}

TEST(Movecount, FixedReportsThenAPausedListingInTheSeriesThenCtrlBreak) {
  PtyTerminal terminal({MOVECOUNT_PATH});
  // A key typed while a fixed report is still being drawn would pause it on a listing:
  // each key goes only once the program waits for it.
  ASSERT_TRUE(WaitToShow(terminal, "first report"));
  ASSERT_TRUE(terminal.WaitUntilPolling(kPatience));
  EXPECT_TRUE(ShowsNow(terminal, "first report")) << "no listing on the report";
  terminal.Send("x");
  ASSERT_TRUE(WaitToShow(terminal, "second report"));
  ASSERT_TRUE(terminal.WaitUntilPolling(kPatience));
  terminal.Send("x");
  ASSERT_TRUE(terminal.WaitUntil(RandomReportShown, kPatience)) << terminal.Screen();

  // A key during the series: the next report lists its input on rows 9..13 and waits for a
  // line, the key already on it.
  terminal.Send("k");
  ASSERT_TRUE(terminal.WaitUntil(
      [](const PtyTerminal& t) { return RandomReportShown(t) && t.Row(14).starts_with("k "); },
      kPatience))
      << terminal.Screen();
  std::istringstream listing(terminal.Row(9) + terminal.Row(10) + terminal.Row(11) +
                             terminal.Row(12) + terminal.Row(13));
  std::vector<int> values{std::istream_iterator<int>(listing), std::istream_iterator<int>()};
  std::sort(values.begin(), values.end());
  std::vector<int> permutation(100);
  std::iota(permutation.begin(), permutation.end(), 0);
  EXPECT_EQ(values, permutation) << "the input of a random run is a shuffle of 0..99\n"
                                 << terminal.Screen();

  const std::string paused = terminal.Row(1);
  terminal.Send("\r");
  EXPECT_TRUE(terminal.WaitUntil(
      [&](const PtyTerminal& t) { return RandomReportShown(t) && t.Row(1) != paused; }, kPatience))
      << "the series goes on after Enter\n"
      << terminal.Screen();

  terminal.Send("\x03");
  EXPECT_EQ(terminal.WaitForExit(kPatience), 255) << terminal.Screen();
  EXPECT_NE(terminal.Screen().find("^C"), std::string::npos) << terminal.Screen();
  EXPECT_TRUE(test_support::TerminalRestored(terminal));
}

}  // namespace
}  // namespace e2e
