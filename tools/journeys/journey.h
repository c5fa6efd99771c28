// A journey through one of the programs, written once as a small text file and read by every
// runner: the scripted backend's tests, the pseudo-terminal's, the browser's, the picture
// tool and the byte benchmark. Keys and typed text go in; whole screens (rows as text, an
// attribute digit a cell, the cursor) are expected to come out. tests/journeys/README.md
// describes the format.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/frame.h"

namespace journeys {

// A screen as any runner reads it: `rows` rows of UTF-8 text, one character a cell, a row
// of attribute digits each (the foreground nibble in hex, '*' for a background that is
// not black), and the 1-based cursor.
struct Screen {
  std::vector<std::string> text;
  std::vector<std::string> attributes;
  int cursor_column = 1;
  int cursor_row = 1;
};

// A screen a journey expects. Cells marked in `varies` hold what differs from one real run
// to the next (random data, a measured time): the scripted runners compare them, the
// runners in real time leave them out.
struct ExpectedScreen {
  std::string name;
  int line = 0;  // where the block starts in its file
  Screen screen;
  bool cursor_given = false;
  // The program waits on this screen for a key, with no time limit ("waiting"): a key sent
  // before then may be taken for another purpose (movecount lists a report's input when a
  // key is already there as the report is drawn).
  bool waiting = false;
  std::vector<std::string> varies;  // a row of ' ' and 'x' each
  // A block with no rows yet: journey_record fills it with the screen shown when the
  // program next waits.
  bool placeholder = false;
  int end_line = 0;  // its "end"
};

struct Step {
  enum class Kind { kKey, kType, kWait, kChange, kPicture, kScreen, kExit };
  Kind kind = Kind::kKey;
  int line = 0;
  std::string text;   // key name, typed UTF-8, change name or picture name
  std::string title;  // a picture's title
  std::int64_t ms = 0;
  int exit_code = 0;
  ExpectedScreen screen;
};

struct Journey {
  std::string name;     // the file's name without ".journey"
  std::string program;  // "sortbench" or "movecount"
  int rows = console::kRows;
  int columns = console::kColumns;
  std::map<std::string, std::string> skips;  // runner -> why it leaves this journey out
  std::string bench;  // the byte benchmark's name for it, empty if it is not measured
  std::vector<Step> steps;

  // Why `runner` ("scripted", "pty", "web") leaves the journey out; nullopt if it runs it.
  std::optional<std::string> SkippedBy(std::string_view runner) const;
};

// Screens by name, for "see NAME": those several journeys show, written once in a
// "*.screens" file (the same lines as a journey, screens only).
using ScreenLibrary = std::map<std::string, ExpectedScreen>;

// Parses a journey; throws std::runtime_error naming the line of a mistake. "see NAME" finds
// a screen of the journey's own before it, else one of `library`.
Journey Parse(std::string_view text, std::string name, const ScreenLibrary& library = {});
// Every screen of the "*.screens" files in `dir`.
ScreenLibrary LoadScreens(const std::filesystem::path& dir);
// A journey file, its "see" lines looked up in the screens of its directory.
Journey Load(const std::filesystem::path& file);
// Every "*.journey" in `dir`, by name.
std::vector<std::filesystem::path> JourneyFiles(const std::filesystem::path& dir);

// A key name split into its key and the modifiers held: "Control+c", "Shift+F3".
struct KeyName {
  std::string key;
  bool shift = false, alt = false, ctrl = false;
};
KeyName SplitKeyName(std::string_view name);

// The characters of a UTF-8 row, one string each.
std::vector<std::string> Characters(std::string_view utf8);

// How strictly a screen is compared. kExact: every cell's text and attribute digit. kRealTime:
// cells marked as varying are left out, and attributes are compared by their intensity
// alone and only where a glyph shows (a blank looks the same in either).
enum class Compare { kExact, kRealTime };

// Empty when `shown` is `expected`; otherwise the rows that differ, as "got" and "want".
std::string Difference(const Screen& shown, const ExpectedScreen& expected, Compare compare);
bool Matches(const Screen& shown, const ExpectedScreen& expected, Compare compare);

// `frame` as a Screen.
Screen ScreenOf(const console::Frame& frame);
// `screen` as a block of a journey file, to paste in as what a journey expects.
std::string Format(const Screen& screen, std::string_view name);

}  // namespace journeys
