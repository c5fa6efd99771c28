#include "bench/ncurses_replay.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/cp437.h"

namespace bench {
namespace {

using console::Frame;

// PC colour numbers (blue=1, red=4) as ncurses' ANSI ones (red=1, blue=4).
constexpr std::array<short, 8> kPcToCursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                    COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                    COLOR_YELLOW, COLOR_WHITE};

constexpr char kLeanName[] = "xterm-lean";

// A directory of the process's own, removed at exit.
struct PrivateDirectory {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("bench-terminfo-" + std::to_string(getpid()));
  PrivateDirectory() { std::filesystem::create_directories(path); }
  ~PrivateDirectory() { std::filesystem::remove_all(path); }
};

// The lean entry's compiled form in a directory of its own, made once.
const std::string& LeanTerminfoDirectory() {
  static const PrivateDirectory holder;
  static const std::string directory = [] {
    const std::filesystem::path& dir = holder.path;
    const std::filesystem::path source = dir / "xterm-lean.src";
    // The temporary stream closes at the end of this statement, so the source is on disk before
    // tic reads it. Capabilities given ahead of `use=` win over inherited ones; with bold alone,
    // sgr yields `ESC [0;1m`.
    std::ofstream(source) << kLeanName << "|xterm-256color with SGR 0 as a bare CSI m,\n"
                          << "\tsgr0=\\E[m, bold=\\E[1m,\n"
                          << "\tsgr=\\E[0%?%p6%t;1%;%?%p5%t;2%;%?%p2%t;4%;%?%p1%p3%|%t;7%;"
                             "%?%p4%t;5%;%?%p7%t;8%;m,\n"
                          << "\tuse=xterm-256color,\n";
    const std::string command = "tic -x -o '" + dir.string() + "' '" + source.string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("tic failed");
    return dir.string();
  }();
  return directory;
}

// One environment variable set for as long as this lives, then put back as it was.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvironmentVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// ncurses on a file, closed with endwin and delscreen.
class CursesScreen {
 public:
  explicit CursesScreen(Terminfo terminfo) {
    std::setlocale(LC_ALL, "C.UTF-8");
    out_ = std::tmpfile();
    in_ = std::fopen("/dev/null", "r");
    if (out_ == nullptr || in_ == nullptr) throw std::runtime_error("cannot open files");
    // A file has no window size, so ncurses takes LINES and COLUMNS from the environment,
    // else terminfo's lines#24: the screen is 80 x 25 only if they say so.
    const EnvironmentVariable lines("LINES", std::to_string(console::kRows));
    const EnvironmentVariable columns("COLUMNS", std::to_string(console::kColumns));
    if (terminfo == Terminfo::kLean) {
      const EnvironmentVariable directory("TERMINFO", LeanTerminfoDirectory());
      screen_ = newterm(kLeanName, out_, in_);
    } else {
      screen_ = newterm("xterm-256color", out_, in_);
    }
    if (screen_ == nullptr) throw std::runtime_error("newterm failed");
    if (getmaxy(stdscr) != console::kRows || getmaxx(stdscr) != console::kColumns)
      throw std::runtime_error("ncurses' screen is not 80 x 25");
    start_color();
    // The PC's light grey on black is the terminal's own default, as with our renderer.
    use_default_colors();
  }
  ~CursesScreen() {
    endwin();
    delscreen(screen_);
    std::fclose(out_);
    std::fclose(in_);
  }
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  void Draw(const Frame& frame) {
    for (int row = 1; row <= console::kRows; ++row) {
      for (int column = 1; column <= console::kColumns; ++column) {
        const console::Cell& cell = frame.at(column, row);
        const wchar_t glyph[2] = {static_cast<wchar_t>(console::kCp437ToUnicode[cell.code]), 0};
        cchar_t c{};
        setcchar(&c, glyph, Attributes(cell.attribute), Pair(cell.attribute), nullptr);
        // The bottom-right cell is placed even though the cursor cannot move past it, and
        // only there does ncurses say ERR.
        const bool last = row == console::kRows && column == console::kColumns;
        if (mvadd_wch(row - 1, column - 1, &c) == ERR && !last)
          throw std::runtime_error("ncurses refused a cell");
      }
    }
    move(frame.cursor_row - 1, frame.cursor_column - 1);
    refresh();
  }

  std::size_t BytesSent() {
    // Bytes still in the stdio buffer would not show in the file's size.
    std::fflush(out_);
    struct stat info {};
    fstat(fileno(out_), &info);
    return static_cast<std::size_t>(info.st_size);
  }

 private:
  static attr_t Attributes(std::uint8_t attribute) {
    attr_t attrs = A_NORMAL;
    if (attribute & console::kIntensityBit) attrs |= A_BOLD;
    if (attribute & console::kBlinkBit) attrs |= A_BLINK;
    return attrs;
  }

  // Pair 0 is the terminal's default colours; others are made as they are first needed.
  short Pair(std::uint8_t attribute) {
    // Drops bits 3 and 7, leaving foreground in bits 0-2 and background in bits 4-6; the largest
    // result, 0x77, is the last index of pairs_.
    const int colours = attribute & 0x77;
    if (colours == console::kDefaultAttribute) return 0;
    if (pairs_[colours] == 0) {
      const short fg = kPcToCursesColour[colours & 0x07];
      const short bg = kPcToCursesColour[colours >> 4];
      // -1 is the terminal's default colour: 0x17 becomes (-1, COLOR_BLUE) and 0x70 (COLOR_BLACK,
      // COLOR_WHITE). Numbers start at 1, so 0 in pairs_ can mean not made yet.
      init_pair(++last_pair_, fg == COLOR_WHITE ? -1 : fg, bg == COLOR_BLACK ? -1 : bg);
      pairs_[colours] = last_pair_;
    }
    return pairs_[colours];
  }

  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
  std::array<short, 0x78> pairs_{};
  short last_pair_ = 0;
};

}  // namespace

// Needs at least one change. Only the first `from` is drawn; later changes are measured from the
// previous `to`, so consecutive changes must join up.
std::vector<std::size_t> NcursesBytes(const Journey& journey, Terminfo terminfo) {
  CursesScreen screen(terminfo);
  screen.Draw(journey.changes.front().from);
  std::vector<std::size_t> bytes;
  std::size_t before = screen.BytesSent();
  for (const ScreenChange& change : journey.changes) {
    screen.Draw(change.to);
    const std::size_t after = screen.BytesSent();
    bytes.push_back(after - before);
    before = after;
  }
  return bytes;
}

}  // namespace bench
