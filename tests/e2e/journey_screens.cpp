/*
 * Turns a live terminal into the journeys' screen form and checks it against screens loaded from
 * the journey files. A name is looked up in one shared library, and the lookup result goes to the
 * overloads taking a whole screen, so both kinds of call compare alike. Waiting polls with a
 * yes-or-no check, then compares once more to produce the readable difference.
 */
#include "tests/e2e/journey_screens.h"

#include <stdexcept>
#include <tuple>
#include <utility>

namespace e2e {
namespace {

const journeys::ScreenLibrary& Library() {
  // Read once: the files do not change while the tests run.
  static const journeys::ScreenLibrary library = journeys::LoadScreens(JOURNEYS_DIR);
  return library;
}

}  // namespace

// Rows and columns count from 1, and each attribute row gets one digit per column.
journeys::Screen ScreenOf(const PtyTerminal& t) {
  const auto [rows, columns] = t.Size();
  journeys::Screen screen;
  for (int row = 1; row <= rows; ++row) {
    screen.text.push_back(t.Row(row));
    std::string digits;
    for (int column = 1; column <= columns; ++column) {
      digits += t.Intense(column, row) ? 'F' : '7';
    }
    screen.attributes.push_back(std::move(digits));
  }
  std::tie(screen.cursor_column, screen.cursor_row) = t.Cursor();
  return screen;
}

// The reference stays valid until the program ends, since the library is a static that is never
// changed.
const journeys::ExpectedScreen& NamedScreen(std::string_view name) {
  const auto found = Library().find(std::string(name));
  if (found == Library().end()) {
    throw std::out_of_range("no screen \"" + std::string(name) + "\" in " JOURNEYS_DIR);
  }
  return found->second;
}

// `columns` must be at least the drawn width: a negative difference would become a huge count and
// make append throw. An 80x25 screen in 100x30 gets 20 more cells per row, then 5 rows of 100.
journeys::ExpectedScreen InLargerWindow(journeys::ExpectedScreen expected, int rows, int columns) {
  journeys::Screen& screen = expected.screen;
  if (screen.text.empty()) return expected;  // a screen not written yet
  // Counted in characters, not bytes: "ô" takes two bytes in UTF-8 but one column.
  const int drawn_columns = static_cast<int>(journeys::Characters(screen.text.front()).size());
  for (std::string& row : screen.text) row.append(columns - drawn_columns, ' ');
  for (std::string& row : screen.attributes) row.append(columns - drawn_columns, '7');
  for (std::string& row : expected.varies) row.append(columns - drawn_columns, ' ');
  // Comes after the widening, as the rows added here already have full width.
  screen.text.resize(rows, std::string(columns, ' '));
  screen.attributes.resize(rows, std::string(columns, '7'));
  expected.varies.resize(rows, std::string(columns, ' '));
  expected.name += " in a window of " + std::to_string(columns) + "x" + std::to_string(rows);
  return expected;
}

// The check owns its copy, so it may outlive the caller's screen.
ScreenCheck Shows(journeys::ExpectedScreen expected) {
  return [expected = std::move(expected)](const PtyTerminal& t) {
    return journeys::Matches(ScreenOf(t), expected, journeys::Compare::kRealTime);
  };
}

ScreenCheck Shows(std::string_view name) { return Shows(NamedScreen(name)); }

::testing::AssertionResult ShowsNow(const PtyTerminal& t,
                                    const journeys::ExpectedScreen& expected) {
  const journeys::Screen shown = ScreenOf(t);
  const std::string difference =
      journeys::Difference(shown, expected, journeys::Compare::kRealTime);
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "not the screen \"" << expected.name << "\"; it differs in\n"
         << difference << "the terminal shows\n"
         << journeys::Format(shown, expected.name);
}

::testing::AssertionResult ShowsNow(const PtyTerminal& t, std::string_view name) {
  return ShowsNow(t, NamedScreen(name));
}

::testing::AssertionResult WaitToShow(PtyTerminal& t, const journeys::ExpectedScreen& expected,
                                      std::chrono::milliseconds patience) {
  // The result is dropped because ShowsNow decides, and explains a timeout.
  t.WaitUntil(Shows(expected), patience);
  return ShowsNow(t, expected);
}

::testing::AssertionResult WaitToShow(PtyTerminal& t, std::string_view name,
                                      std::chrono::milliseconds patience) {
  return WaitToShow(t, NamedScreen(name), patience);
}

}  // namespace e2e
