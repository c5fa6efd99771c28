/*
 * Turns line-based journey scripts into steps and compares the screens they expect with screens
 * shown. Load gathers the screens defined beside a journey into a library, then Parse runs a
 * Reader over the journey's text, where a screen's name is looked up first among those defined
 * earlier in that text and then in the library. Difference holds a shown screen against an
 * expected one, and Format writes a screen in the notation that Reader accepts. Parse errors are
 * exceptions that carry a name and a line number.
 */
#include "tools/journeys/journey.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "console/scripted/scripted_backend.h"

namespace journeys {
namespace {

// The result is a view into the same text. A carriage return is dropped at the end only, so lines
// ending in CR LF read like the others.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The first word of `line` and the rest, trimmed.
std::pair<std::string_view, std::string_view> Word(std::string_view line) {
  // Only a space ends the word; a tab before the first space stays part of it.
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return {line, {}};
  return {line.substr(0, space), Trim(line.substr(space + 1))};
}

// Walks the lines with one shared position, at_, which ReadScreen also moves. The lines are views,
// so the text must outlive the reader, as must the library it refers to.
class Reader {
 public:
  Reader(std::string_view text, std::string name, const ScreenLibrary& library)
      : name_(std::move(name)), library_(library) {
    std::size_t start = 0;
    // The <= gives an empty text one empty line, and a text ending in a newline an empty last
    // line: "a\n" becomes "a" and "".
    while (start <= text.size()) {
      const std::size_t end = text.find('\n', start);
      lines_.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }

  Journey Read() {
    Journey journey;
    journey.name = name_;
    // After a screen at_ stands on its "end" line, and the ++ here steps past it.
    for (at_ = 0; at_ < lines_.size(); ++at_) {
      const std::string_view line = Trim(lines_[at_]);
      if (line.empty() || line.front() == '#') continue;
      const auto [word, rest] = Word(line);
      // Header gets each line first and changes the journey at once. A "window" line must
      // therefore come before the screens it sizes, since ReadScreen uses the size known so far.
      if (!Header(journey, word, rest)) journey.steps.push_back(ReadStep(journey, word, rest));
    }
    if (journey.program.empty()) Fail("no \"program\" line");
    return journey;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(name_ + ".journey:" + std::to_string(at_ + 1) + ": " + what);
  }

  int Number(std::string_view text) const {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12x" fails, as do an empty text and a value too large
    // for an int.
    if (error != std::errc{} || end != text.data() + text.size()) {
      Fail("\"" + std::string(text) + "\" is no number");
    }
    return value;
  }

  // first-last or a single number.
  std::pair<int, int> Range(std::string_view text) const {
    // "3-5" gives {3, 5} and "7" gives {7, 7}. A leading dash leaves the first part empty, which
    // Number refuses.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return {Number(text), Number(text)};
    return {Number(text.substr(0, dash)), Number(text.substr(dash + 1))};
  }

  // Returns false for a word it does not know, which then goes to ReadStep; that fails if the word
  // is no step either. A repeated line overwrites the earlier one, for "skip" per runner.
  bool Header(Journey& journey, std::string_view word, std::string_view rest) const {
    if (word == "program") {
      if (rest != "sortbench" && rest != "movecount")
        Fail("unknown program \"" + std::string(rest) + "\"");
      journey.program = rest;
    } else if (word == "window") {
      const std::size_t x = rest.find('x');
      if (x == std::string_view::npos) Fail("a window is COLUMNSxROWS");
      journey.columns = Number(rest.substr(0, x));
      journey.rows = Number(rest.substr(x + 1));
    } else if (word == "skip") {
      const std::size_t colon = rest.find(':');
      if (colon == std::string_view::npos) Fail("a skip is \"skip RUNNER: why\"");
      const std::string runner(Trim(rest.substr(0, colon)));
      // Checked here so that a misspelt runner fails at once instead of leaving a skip that
      // SkippedBy would not find.
      if (runner != "scripted" && runner != "pty" && runner != "web") {
        Fail("no runner \"" + runner + "\" (scripted, pty, web)");
      }
      journey.skips[runner] = Trim(rest.substr(colon + 1));
    } else if (word == "bench") {
      journey.bench = rest;
    } else {
      return false;
    }
    return true;
  }

  Step ReadStep(const Journey& journey, std::string_view word, std::string_view rest) {
    Step step;
    // Must be taken before ReadScreen moves at_ to the end of the block.
    step.line = static_cast<int>(at_ + 1);
    step.text = rest;
    if (word == "key") {
      step.kind = Step::Kind::kKey;
    } else if (word == "type") {
      step.kind = Step::Kind::kType;
      // Everything after "type " is typed, spaces included.
      step.text = Trim(lines_[at_]).substr(5);
    } else if (word == "wait") {
      step.kind = Step::Kind::kWait;
      step.ms = Number(rest);
    } else if (word == "change") {
      step.kind = Step::Kind::kChange;
    } else if (word == "picture") {
      step.kind = Step::Kind::kPicture;
      const auto [name, title] = Word(rest);
      step.text = name;
      step.title = title;
    } else if (word == "exit") {
      step.kind = Step::Kind::kExit;
      step.exit_code = Number(rest);
    } else if (word == "screen") {
      step.kind = Step::Kind::kScreen;
      step.screen = ReadScreen(journey, rest);
      // emplace keeps the first screen of a name, so a later "see" finds that one, while this step
      // holds its own copy.
      own_.emplace(step.screen.name, step.screen);
    } else if (word == "see") {
      step.kind = Step::Kind::kScreen;
      const auto own = own_.find(step.text);
      const auto shared = library_.find(step.text);
      if (own == own_.end() && shared == library_.end()) Fail("no screen \"" + step.text + "\"");
      // The screen comes as a copy with the line numbers of its definition; step.line is that of
      // the "see".
      step.screen = own != own_.end() ? own->second : shared->second;
    } else {
      Fail("unknown line \"" + std::string(word) + "\"");
    }
    // This leaves key, type, change and picture. A wait or exit without a number has already
    // failed in Number.
    if (step.text.empty() && step.kind != Step::Kind::kWait && step.kind != Step::Kind::kExit &&
        step.kind != Step::Kind::kScreen) {
      Fail("\"" + std::string(word) + "\" needs more");
    }
    return step;
  }

  // The row between the bars of `line`, which must be `columns` characters.
  std::string Between(std::string_view line, int columns) const {
    // The size test keeps a single "|" from counting as both bars.
    if (line.size() < 2 || line.front() != '|' || line.back() != '|')
      Fail("a row stands between two |");
    std::string row(line.substr(1, line.size() - 2));
    // The width is counted in characters, not bytes: a box-drawing character takes three bytes in
    // UTF-8 but fills one cell.
    if (static_cast<int>(Characters(row).size()) != columns) {
      Fail("a row of " + std::to_string(Characters(row).size()) + " cells, not " +
           std::to_string(columns));
    }
    return row;
  }

  // Starts with at_ on the "screen" line and leaves it on the "end" line. Rows, attributes, cursor
  // and varying cells may come in any order, so the attribute rows are put together only once the
  // block has been read.
  ExpectedScreen ReadScreen(const Journey& journey, std::string_view name) {
    ExpectedScreen expected;
    expected.name = name;
    expected.line = static_cast<int>(at_ + 1);
    Screen& screen = expected.screen;
    char base = '7';
    std::map<int, std::string> attribute_rows;
    // One character per cell: a blank must match, an 'x' may differ.
    expected.varies.assign(journey.rows, std::string(journey.columns, ' '));
    for (++at_; at_ < lines_.size(); ++at_) {
      const std::string_view line = Trim(lines_[at_]);
      if (line.empty() || line.front() == '#') continue;
      if (line == "end") break;
      if (line.front() == '|') {
        if (static_cast<int>(screen.text.size()) == journey.rows)
          Fail("more rows than the window has");
        screen.text.push_back(Between(line, journey.columns));
        continue;
      }
      const auto [word, rest] = Word(line);
      if (word == "attr") {
        const auto [row, digits] = Word(rest);
        // "attr F" sets the digit for all rows without a line of their own; "attr 3 |...|" gives
        // row 3 cell by cell.
        if (digits.empty()) {
          if (row.size() != 1) Fail("a screen's attribute is one digit");
          base = row[0];
        } else {
          const int r = Number(row);
          if (r < 1 || r > journey.rows) Fail("no row " + std::string(row));
          attribute_rows[r] = Between(digits, journey.columns);
        }
      } else if (word == "waiting" && rest.empty()) {
        expected.waiting = true;
      } else if (word == "cursor") {
        const auto [column, row] = Word(rest);
        screen.cursor_column = Number(column);
        screen.cursor_row = Number(row);
        expected.cursor_given = true;
      } else if (word == "vary") {
        // "vary 2-3 5-8 10" frees columns 5 to 8 and 10 in rows 2 and 3; without columns the rows
        // are free from edge to edge. A bare "vary" leaves rows_text empty and fails in Number.
        std::istringstream words{std::string(rest)};
        std::string rows_text, columns_text;
        words >> rows_text;
        const auto [first_row, last_row] = Range(rows_text);
        std::vector<std::pair<int, int>> spans;
        while (words >> columns_text) spans.push_back(Range(columns_text));
        if (spans.empty()) spans.push_back({1, journey.columns});
        for (int r = first_row; r <= last_row; ++r) {
          for (const auto& [from, to] : spans) {
            if (r < 1 || r > journey.rows || from < 1 || to > journey.columns || from > to) {
              Fail("vary reaches off the screen");
            }
            for (int c = from; c <= to; ++c) expected.varies[r - 1][c - 1] = 'x';
          }
        }
      } else {
        Fail("unknown line in a screen \"" + std::string(word) + "\"");
      }
    }
    if (at_ == lines_.size()) Fail("screen \"" + expected.name + "\" has no \"end\"");
    expected.end_line = static_cast<int>(at_ + 1);
    // A block without rows is a placeholder and returns with no text or attributes, so the row
    // count below does not apply to it.
    if (screen.text.empty()) {
      expected.placeholder = true;
      return expected;
    }
    if (static_cast<int>(screen.text.size()) != journey.rows) {
      Fail("screen \"" + expected.name + "\" has " + std::to_string(screen.text.size()) +
           " rows, not " + std::to_string(journey.rows));
    }
    // From here on there is one attribute string per text row, which CellsMatch relies on when it
    // indexes by row.
    for (int r = 1; r <= journey.rows; ++r) {
      const auto given = attribute_rows.find(r);
      screen.attributes.push_back(
          given != attribute_rows.end() ? given->second : std::string(journey.columns, base));
    }
    return expected;
  }

  std::string name_;
  const ScreenLibrary& library_;
  ScreenLibrary own_;
  std::vector<std::string_view> lines_;
  std::size_t at_ = 0;
};

// Reads a hexadecimal digit in either case and tests its bit of value 8: 'F' is 15 and intense,
// '7' is not. Other characters count as 0.
bool Intense(char digit) {
  const char lower = static_cast<char>(digit | 0x20);
  const int value = digit >= '0' && digit <= '9'   ? digit - '0'
                    : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10
                                                   : 0;
  return (value & 8) != 0;
}

// `row` counts from 0. An exact comparison takes in every character and digit and ignores
// `varies`; otherwise free cells are skipped and of the attributes only intensity counts.
bool CellsMatch(const Screen& shown, const ExpectedScreen& expected, int row,
                const std::vector<std::string>& got, const std::vector<std::string>& want,
                Compare compare) {
  // Equal sizes make it possible to index both rows by the same column below.
  if (got.size() != want.size()) return false;
  const std::string& got_attributes = shown.attributes[row];
  const std::string& want_attributes = expected.screen.attributes[row];
  if (compare == Compare::kExact) return got == want && got_attributes == want_attributes;
  if (got_attributes.size() != want_attributes.size()) return false;
  for (std::size_t c = 0; c < want.size(); ++c) {
    if (expected.varies[row][c] == 'x') continue;
    if (got[c] != want[c]) return false;
    // A blank shows no foreground, so its intensity is not compared. Under a letter '7' and '3'
    // agree, '7' and 'F' do not.
    if (want[c] != " " && Intense(got_attributes[c]) != Intense(want_attributes[c])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> Journey::SkippedBy(std::string_view runner) const {
  const auto found = skips.find(std::string(runner));
  if (found != skips.end()) return found->second;
  return std::nullopt;
}

Journey Parse(std::string_view text, std::string name, const ScreenLibrary& library) {
  return Reader(text, std::move(name), library).Read();
}

namespace {

// Binary mode leaves line ends as they are, for Trim to deal with. An empty file gives an empty
// string.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ScreenLibrary LoadScreens(const std::filesystem::path& dir) {
  ScreenLibrary library;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".screens") continue;
    // A .screens file goes through the same parser, so it too needs a "program" line, and its own
    // "window" line sizes its screens.
    const Journey screens = Parse(ReadText(entry.path()), entry.path().stem().string());
    for (const Step& step : screens.steps) {
      // emplace refuses a name that any file read before has used. A "see" of a screen defined
      // above it repeats that name and is refused as well.
      if (step.kind != Step::Kind::kScreen ||
          !library.emplace(step.screen.name, step.screen).second) {
        throw std::runtime_error(entry.path().filename().string() + ":" +
                                 std::to_string(step.line) +
                                 ": only screens, each with a name of its own");
      }
    }
  }
  return library;
}

Journey Load(const std::filesystem::path& file) {
  // The temporary library lives until the end of this expression, long enough for the reader that
  // refers to it.
  return Parse(ReadText(file), file.stem().string(), LoadScreens(file.parent_path()));
}

std::vector<std::filesystem::path> JourneyFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".journey") files.push_back(entry.path());
  }
  // A directory is listed in no particular order; sorting gives the same sequence on each run.
  std::sort(files.begin(), files.end());
  return files;
}

KeyName SplitKeyName(std::string_view name) {
  KeyName key;
  // A lone "+" is the key itself, as is the last part of "Shift++".
  while (name.size() > 1) {
    const std::size_t plus = name.find('+');
    // "Shift+Alt+F1" sets both flags and leaves "F1". A first part that is no known modifier ends
    // the loop, and the rest stays whole as the key.
    if (plus == std::string_view::npos || plus + 1 == name.size()) break;
    const std::string_view modifier = name.substr(0, plus);
    if (modifier == "Shift") {
      key.shift = true;
    } else if (modifier == "Alt") {
      key.alt = true;
    } else if (modifier == "Control") {
      key.ctrl = true;
    } else {
      break;
    }
    name.remove_prefix(plus + 1);
  }
  key.key = name == "Space" ? " " : std::string(name);
  return key;
}

// A byte of the form 10xxxxxx belongs to the character before it. Each entry takes at least one
// byte, so the loop always advances even on malformed text, and the entries joined give the input
// back.
std::vector<std::string> Characters(std::string_view utf8) {
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 1;
    while (i + length < utf8.size() &&
           (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80) {
      ++length;
    }
    characters.emplace_back(utf8.substr(i, length));
    i += length;
  }
  return characters;
}

std::string Difference(const Screen& shown, const ExpectedScreen& expected, Compare compare) {
  std::ostringstream report;
  const Screen& want = expected.screen;
  // Makes the row indexes below valid for both screens. A placeholder has no rows, so it differs
  // from any screen that has some.
  if (shown.text.size() != want.text.size()) return "a screen of another size";
  for (std::size_t r = 0; r < want.text.size(); ++r) {
    const int row = static_cast<int>(r);
    if (CellsMatch(shown, expected, row, Characters(shown.text[r]), Characters(want.text[r]),
                   compare)) {
      continue;
    }
    report << " row " << r + 1 << "\n   got |" << shown.text[r] << "| " << shown.attributes[r]
           << "\n  want |" << want.text[r] << "| " << want.attributes[r] << "\n";
  }
  // The cursor counts only if the expected screen had a "cursor" line, and then in either way of
  // comparing.
  if (expected.cursor_given &&
      (shown.cursor_column != want.cursor_column || shown.cursor_row != want.cursor_row)) {
    report << " cursor: got " << shown.cursor_column << " " << shown.cursor_row << ", want "
           << want.cursor_column << " " << want.cursor_row << "\n";
  }
  return report.str();
}

bool Matches(const Screen& shown, const ExpectedScreen& expected, Compare compare) {
  return Difference(shown, expected, compare).empty();
}

Screen ScreenOf(const console::Frame& frame) {
  Screen screen;
  for (int row = 1; row <= console::kRows; ++row) {
    screen.text.push_back(console::FrameTextRow(frame, row));
    screen.attributes.push_back(console::FrameAttributeRow(frame, row));
  }
  screen.cursor_column = frame.cursor_column;
  screen.cursor_row = frame.cursor_row;
  return screen;
}

std::string Format(const Screen& screen, std::string_view name) {
  // The digit most cells have stands for the whole screen; rows with others are listed.
  std::map<char, std::size_t> counts;
  for (const std::string& row : screen.attributes) {
    for (char digit : row) ++counts[digit];
  }
  char base = '7';
  // Looking up counts[base] may add an entry for '7', which leaves a std::map's iterators valid.
  // The strict > keeps '7' on a tie.
  for (const auto& [digit, count] : counts) {
    if (count > counts[base]) base = digit;
  }
  std::string out = "screen " + std::string(name) + "\n";
  for (const std::string& row : screen.text) out += "|" + row + "|\n";
  out += std::string("attr ") + base + "\n";
  for (std::size_t r = 0; r < screen.attributes.size(); ++r) {
    if (screen.attributes[r] != std::string(screen.attributes[r].size(), base)) {
      out += "attr " + std::to_string(r + 1) + " |" + screen.attributes[r] + "|\n";
    }
  }
  // The cursor is always written, so a screen pasted from here will also have its cursor compared.
  out += "cursor " + std::to_string(screen.cursor_column) + " " +
         std::to_string(screen.cursor_row) + "\nend\n";
  return out;
}

}  // namespace journeys
