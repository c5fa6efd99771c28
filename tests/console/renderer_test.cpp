#include "console/terminal/renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/terminal/cursor_move.h"
#include "tests/console/renderer_cases.h"
#include "tests/support/vterm_picture.h"
#include "tests/support/vterm_screen.h"

namespace console {
namespace {

constexpr char kEsc = '\x1b';

// A terminal whose last picture is a blank frame in the default attribute, cursor home.
TerminalImage BlankImage() {
  TerminalImage shown;
  RenderFirstPicture(shown, RenderOptions{});
  return shown;
}

// Makes escape sequences readable in failure messages.
std::string Visible(const std::string& bytes) {
  std::string out;
  for (char c : bytes) out += c == kEsc ? std::string("\\e") : std::string(1, c);
  return out;
}

using renderer_cases::CursorAt;
using renderer_cases::PaintCase;
using renderer_cases::Put;

// The terminal's picture after a frame: every cell looks as the frame's, and the cursor
// stands where the frame puts it.
void ExpectImageShows(const TerminalImage& shown, const Frame& next) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      EXPECT_TRUE(LookTheSame(shown.frame.at(column, row), next.at(column, row)))
          << "column " << column << " row " << row;
    }
  }
  EXPECT_EQ(shown.frame.cursor_column, next.cursor_column);
  EXPECT_EQ(shown.frame.cursor_row, next.cursor_row);
}

std::function<void(Frame&)> StretchOnRow2(int first, int last, std::uint8_t code) {
  return [=](Frame& f) {
    for (int c = first; c <= last; ++c) Put(f, c, 2, code);
  };
}

// With REP, a glyph repeated in the changed cells after it goes out once and then as
// `ESC[nb`, where that is shorter: not for a stretch whose REP costs as much as its glyphs,
// and not past a cell of another pen. After REP to the last column the cursor's place is
// not known.
TEST(Renderer, RepeatTakesStretchesOfOneGlyphWhereShorter) {
  const struct {
    const char* name;
    std::function<void(Frame&)> change;
    std::string expected;
  } cases[] = {
      {"box edge", StretchOnRow2(1, 19, 0xB1), "\n\u2592\x1b[18b\x1b[H"},
      {"five letters, REP as long", StretchOnRow2(1, 5, 'x'), "\nxxxxx\x1b[H"},
      {"six letters", StretchOnRow2(1, 6, 'x'), "\nx\x1b[5b\x1b[H"},
      {"another pen stops it",
       [](Frame& f) {
         for (int c = 1; c <= 6; ++c) Put(f, c, 2, 'x');
         for (int c = 7; c <= 12; ++c) Put(f, c, 2, 'x', 0x0F);
       },
       "\nx\x1b[5b\x1b[1mx\x1b[5b\x1b[H"},
      {"box sides go down their columns first",
       [](Frame& f) {
         // Where REP sends a box's edges for a few bytes its sides are most of its bytes:
         // down a column each is an LF and a BS, along the rows each a move across.
         for (int row = 2; row <= 5; ++row) Put(f, 1, row, 0xB1), Put(f, 79, row, 0xB1);
         CursorAt(f, 1, 1);
       },
       "\n\u2592\n\r\u2592\n\r\u2592\n\r\u2592"
       "\x1b[2;79H\u2592\n\b\u2592\n\b\u2592\n\b\u2592\x1b[H"},
      {"to the last column",
       [](Frame& f) {
         for (int c = 61; c <= kColumns; ++c) Put(f, c, 2, 0xB1);
         CursorAt(f, 1, 3);
       },
       "\n\x1b[61G\u2592\x1b[19b\n\r"},
  };
  RenderOptions options = TerminalRenderOptions(kDefaultAttribute);
  options.repeat_glyphs = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalImage shown;
    RenderFirstPicture(shown, options);
    Frame next = shown.frame;
    c.change(next);
    EXPECT_EQ(Visible(Render(shown, next, options)), Visible(c.expected));
    ExpectImageShows(shown, next);
  }
}

TEST(Renderer, PenCarriesOverToTheNextFrame) {
  TerminalImage shown = BlankImage();
  Frame next = shown.frame;
  Put(next, 1, 2, 'A', 0x0F);
  CursorAt(next, 2, 2);
  Render(shown, next, RenderOptions{});
  EXPECT_EQ(shown.pen, 0x0F);
  Put(next, 2, 2, 'B', 0x0F);
  CursorAt(next, 3, 2);
  EXPECT_EQ(Visible(Render(shown, next, RenderOptions{})), "B");
}

TEST(Renderer, FirstPictureResetsClearsAndHomes) {
  TerminalImage shown;
  shown.pen = 0x1E;
  shown.frame.at(3, 3).code = 'x';
  const RenderOptions options{0x17};
  EXPECT_EQ(Visible(RenderFirstPicture(shown, options)), "\\e[0m\\e[2J\\e[H");
  EXPECT_EQ(shown.frame, BlankFrame(0x17));
  EXPECT_EQ(shown.pen, 0x17);
}

struct SgrCase {
  std::uint8_t startup;
  std::uint8_t attribute;
  const char* expected;
};

TEST(Renderer, AttributesMapToSgr) {
  const SgrCase cases[] = {
      {0x07, 0x07, "\\e[0m"},       {0x07, 0x0F, "\\e[0;1m"},  {0x07, 0x04, "\\e[0;31m"},
      {0x07, 0x01, "\\e[0;34m"},    {0x07, 0x06, "\\e[0;33m"}, {0x07, 0x1E, "\\e[0;1;33;44m"},
      {0x07, 0x70, "\\e[0;30;47m"}, {0x07, 0x87, "\\e[0;5m"},  {0x17, 0x17, "\\e[0m"},
      {0x17, 0x1F, "\\e[0;1m"},     {0x17, 0x07, "\\e[0;40m"}, {0x17, 0x12, "\\e[0;32m"},
  };
  for (const SgrCase& c : cases) {
    EXPECT_EQ(Visible(SelectGraphicRendition(c.attribute, RenderOptions{c.startup})), c.expected)
        << "startup " << int{c.startup} << " attribute " << int{c.attribute};
  }
}

// The moves, pens, erases and orders the renderer chooses, each case a change with a way
// of sending it that no other beats: the renderer sends no more bytes, the terminal shows
// the frame after them, and after the way itself too (else the case is wrong).
class RenderShortestWay : public ::testing::TestWithParam<PaintCase> {};

TEST_P(RenderShortestWay, SendsNoMoreBytesThanIt) {
  const RenderOptions options = TerminalRenderOptions(kDefaultAttribute);
  Frame next;
  std::string history;
  TerminalImage shown = renderer_cases::Prepare(GetParam(), options, next, history);
  const std::string bytes = Render(shown, next, options);
  EXPECT_LE(bytes.size(), GetParam().way.size())
      << Visible(bytes) << " where " << Visible(GetParam().way) << " does";
  ExpectImageShows(shown, next);
  for (const std::string& sent : {bytes, GetParam().way}) {
    test_support::VtermScreen vt;
    vt.Feed("\x1b[?7l" + history + sent);
    EXPECT_TRUE(test_support::VtermShows(vt, next, options.startup_attribute)) << Visible(sent);
  }
}

INSTANTIATE_TEST_SUITE_P(Renderer, RenderShortestWay,
                         ::testing::ValuesIn(renderer_cases::ShortestWays()),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Where the exact bytes guard what no byte count shows: the cursor placed again after the
// last column, where terminals differ on where it stands, and an erase sent in SGR 0,
// whose blanks every terminal draws in its default colours whatever the pen's.
TEST(Renderer, SendsExactlyTheseBytesWhereTerminalsDiffer) {
  const PaintCase cases[] = {
      {"CursorIsPlacedAgainAfterTheLastColumn", [](Frame&) {},
       [](Frame& f) {
         Put(f, 80, 25, 'Z');
         CursorAt(f, 80, 25);
       },
       "\x1b[25;80HZ\x1b[80G"},
      {"UnknownColumnAfterTheLastOneIsFoundAgain",
       [](Frame& f) {
         Put(f, 80, 5, 'z');
         CursorAt(f, 80, 5);
       },
       [](Frame& f) {
         Put(f, 80, 5, 'y');
         Put(f, 3, 6, 'x');
         CursorAt(f, 4, 6);
       },
       "y\n\r  x"},
      {"EraseIsSentInTheDefaultPen",
       [](Frame& f) {
         for (int c = 1; c <= 20; ++c) Put(f, c, 3, 'x', 0x0F);
         Put(f, 1, 25, 'z', 0x0F);
         CursorAt(f, 21, 3);
       },
       [](Frame& f) {
         for (int c = 1; c <= 20; ++c) Put(f, c, 3, ' ');
         CursorAt(f, 1, 3);
       },
       "\r\x1b[m\x1b[K"},
  };
  const RenderOptions options = TerminalRenderOptions(kDefaultAttribute);
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(c.name);
    Frame next;
    std::string history;
    TerminalImage shown = renderer_cases::Prepare(c, options, next, history);
    EXPECT_EQ(Visible(Render(shown, next, options)), Visible(c.way));
    ExpectImageShows(shown, next);
  }
}

// Where the terminal draws glyphs beyond ASCII two cells wide, the cell after one is
// reached by an absolute move however near it is, so the row stays aligned.
TEST(Renderer, AfterAWideGlyphTheNextCellIsReachedAbsolutely) {
  RenderOptions options = TerminalRenderOptions(kDefaultAttribute);
  options.wide_glyphs = true;
  TerminalImage shown;
  RenderFirstPicture(shown, options);
  Frame next = shown.frame;
  CursorAt(next, 5, 3);
  Render(shown, next, options);
  Put(next, 5, 3, 0xB1);
  Put(next, 6, 3, 0xB1);
  Put(next, 7, 3, 'A');
  Put(next, 8, 3, 'B');
  CursorAt(next, 9, 3);
  EXPECT_EQ(Visible(Render(shown, next, options)), Visible("\u2592\x1b[6G\u2592\x1b[7GAB"));
}

// Synchronized output: only an update of more than one run and of at least
// kSynchronizedOutputAtLeast bytes is wrapped, and the wrapping adds nothing else.
struct SyncCase {
  const char* name;
  std::function<void(Frame&)> change;
  bool wrapped;
};

TEST(Renderer, SynchronizedOutputWrapsOnlyLargeUpdatesOfMoreThanOneRun) {
  const SyncCase cases[] = {
      {"nothing changed", [](Frame&) {}, false},
      {"cursor alone", [](Frame& f) { CursorAt(f, 9, 9); }, false},
      {"one cell", [](Frame& f) { Put(f, 5, 5, 'a'); }, false},
      {"one run of text",
       [](Frame& f) {
         for (int c = 5; c < 25; ++c) Put(f, c, 5, 'a');
       },
       false},
      {"a short gap rewritten", [](Frame& f) { Put(f, 5, 5, 'a'), Put(f, 7, 5, 'b'); }, false},
      {"two places on one row", [](Frame& f) { Put(f, 5, 5, 'a'), Put(f, 60, 5, 'b'); }, false},
      {"two rows", [](Frame& f) { Put(f, 5, 5, 'a'), Put(f, 5, 6, 'b'); }, false},
      {"every row, short of the size",
       [](Frame& f) {
         for (int r = 1; r <= kRows; ++r) {
           for (int c = 1; c <= 20; ++c) Put(f, c, r, 0xB1, 0x0F);
         }
       },
       false},
      {"every row, past the size",
       [](Frame& f) {
         for (int r = 1; r <= kRows; ++r) {
           for (int c = 1; c <= 40; ++c) Put(f, c, r, 0xB1, 0x0F);
         }
       },
       true},
      {"whole screen",
       [](Frame& f) {
         for (Cell& cell : f.cells) cell = Cell{0xB1, 0x0F};
       },
       true},
  };
  for (const SyncCase& c : cases) {
    RenderOptions bare = TerminalRenderOptions(kDefaultAttribute);
    RenderOptions synced = bare;
    synced.synchronized_output = true;
    TerminalImage shown_bare = BlankImage();
    TerminalImage shown_synced = BlankImage();
    Frame next = shown_bare.frame;
    c.change(next);
    const std::string plain = Render(shown_bare, next, bare);
    const std::string sent = Render(shown_synced, next, synced);
    const std::string expected =
        c.wrapped ? kBeginSynchronizedUpdate + plain + kEndSynchronizedUpdate : plain;
    EXPECT_EQ(Visible(sent), Visible(expected)) << c.name;
    EXPECT_EQ(c.wrapped, plain.size() >= kSynchronizedOutputAtLeast) << c.name;
  }
}

// Splits renderer output into its escape sequences and its text, failing on any control
// character that is not the start of a CSI sequence.
struct SplitOutput {
  std::vector<std::string> sequences;
  std::u32string text;
};

SplitOutput Split(const std::string& bytes) {
  SplitOutput out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead == 0x1b) {
      std::size_t end = i + 1;
      EXPECT_LT(end, bytes.size());
      EXPECT_EQ(bytes[end], '[');
      ++end;
      while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) ||
                                    bytes[end] == ';' || bytes[end] == '?')) {
        ++end;
      }
      EXPECT_LT(end, bytes.size());
      out.sequences.push_back(bytes.substr(i, end + 1 - i));
      i = end + 1;
      continue;
    }
    const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes.at(i + k));
      EXPECT_EQ(next & 0xC0, 0x80) << "broken UTF-8 at byte " << i;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.text += cp;
    i += extra + 1;
  }
  return out;
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

TEST(Renderer, EveryCodeComesOutAsItsGlyphAndNeverAsAControl) {
  for (int code = 0; code < 256; ++code) {
    TerminalImage shown = BlankImage();
    // A row of text that stays, so that no code is shorter sent as a cleared screen.
    for (int c = 1; c <= kColumns; ++c) shown.frame.at(c, 1).code = 'z';
    shown.frame.at(10, 5).code = code == 'x' ? 'y' : 'x';  // so that every code is a change
    Frame next = shown.frame;
    next.at(10, 5).code = static_cast<std::uint8_t>(code);
    const SplitOutput out = Split(Render(shown, next, RenderOptions{}));
    if (kCp437ToUnicode[code] == U' ' && out.text.empty()) continue;  // erased instead
    ASSERT_EQ(out.text.size(), 1u) << "code " << code;
    EXPECT_EQ(out.text[0], kCp437ToUnicode[code]) << "code " << code;
    EXPECT_FALSE(IsControl(out.text[0])) << "code " << code;
  }
}

using test_support::VtermScreen;

// Random pictures, mostly small changes to the one before, as a program makes them.
class FrameMaker {
 public:
  FrameMaker(std::uint32_t seed, std::uint8_t startup) : random_(seed), startup_(startup) {}

  Frame Next(Frame frame) {
    const int kind = Below(10);
    const int changes = kind == 0  ? 0
                        : kind < 6 ? 1 + Below(5)
                        : kind < 9 ? Below(200)
                                   : kColumns * kRows;
    for (int i = 0; i < changes; ++i) {
      frame.cells[Below(kColumns * kRows)] = Cell{Code(), Attribute()};
    }
    if (Below(3) == 0) {
      // A run of text, as WriteText leaves it.
      const int row = 1 + Below(kRows);
      const int start = 1 + Below(kColumns);
      const std::uint8_t attribute = Attribute();
      for (int c = start; c <= std::min(kColumns, start + Below(30)); ++c) {
        frame.at(c, row) = Cell{Code(), attribute};
      }
    }
    if (Below(4) == 0) Box(frame);
    if (Below(3) == 0) Blank(frame);
    if (Below(2) == 0) {
      frame.cursor_column = 1 + Below(kColumns);
      frame.cursor_row = 1 + Below(kRows);
    }
    return frame;
  }

 private:
  // Blanks as a cleared screen, window or line leaves them: from a cell to the end of its
  // row, to the end of the screen, or a stretch; sometimes bright or in another foreground,
  // which no one can see on a blank.
  void Blank(Frame& frame) {
    const int start = Below(kColumns * kRows);
    const int kind = Below(3);
    const int end = kind == 0   ? kColumns * kRows
                    : kind == 1 ? (start / kColumns + 1) * kColumns
                                : std::min(kColumns * kRows, start + 1 + Below(40));
    const int pick = Below(4);
    const auto attribute = static_cast<std::uint8_t>(pick < 2    ? startup_
                                                     : pick == 2 ? (startup_ & 0x70) | Below(16)
                                                                 : Below(256));
    for (int i = start; i < end; ++i) frame.cells[i] = Cell{' ', attribute};
  }

  // A window's frame: its sides are glyphs alone in their rows, one above the other.
  void Box(Frame& frame) {
    const int left = 1 + Below(kColumns - 2);
    const int right = left + 2 + Below(kColumns - left - 1);
    const int top = 1 + Below(kRows - 2);
    const int bottom = top + 2 + Below(kRows - top - 1);
    const std::uint8_t attribute = Attribute();
    const std::uint8_t side = Below(2) == 0 ? 0xB1 : Code();
    for (int row = top; row <= bottom; ++row) {
      const bool edge = row == top || row == bottom;
      for (int c = left; c <= right; ++c) {
        if (edge || c == left || c == right) {
          frame.at(c, row) = Cell{side, attribute};
        } else if (Below(2) == 0) {
          frame.at(c, row) = Cell{' ', attribute};
        }
      }
    }
  }

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::uint8_t Code() {
    // Half plain ASCII letters, half any code at all.
    return static_cast<std::uint8_t>(Below(2) == 0 ? 'a' + Below(26) : Below(256));
  }
  std::uint8_t Attribute() {
    const int pick = Below(8);
    if (pick < 3) return startup_;
    if (pick < 6) return startup_ | kIntensityBit;
    return static_cast<std::uint8_t>(Below(256));
  }

  std::mt19937 random_;
  std::uint8_t startup_;
};

// Feeds 300 random frames through the renderer into libvterm, comparing every picture.
void ExpectTerminalShowsEveryFrame(const RenderOptions& options, std::uint32_t seed) {
  VtermScreen vt;
  TerminalImage shown;
  vt.Feed("\x1b[?7l" + RenderFirstPicture(shown, options));
  FrameMaker maker(seed, options.startup_attribute);
  Frame frame = shown.frame;
  for (int step = 0; step < 300; ++step) {
    frame = maker.Next(frame);
    vt.Feed(Render(shown, frame, options));
    ASSERT_TRUE(test_support::VtermShows(vt, frame, options.startup_attribute)) << "step " << step;
  }
}

class RendererOnVterm : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(RendererOnVterm, TerminalShowsEveryFrame) {
  ExpectTerminalShowsEveryFrame(RenderOptions{GetParam()}, 20240613u + GetParam());
}

// Synchronized output's marks around a frame change nothing of what it draws.
TEST_P(RendererOnVterm, TerminalShowsEveryFrameInsideSynchronizedUpdates) {
  RenderOptions options = TerminalRenderOptions(GetParam());
  options.synchronized_output = true;
  ExpectTerminalShowsEveryFrame(options, 777u + GetParam());
}

// The same, on a terminal that has said it draws some glyphs two cells wide.
TEST_P(RendererOnVterm, TerminalShowsEveryFrameWithAbsoluteMovesAfterWideGlyphs) {
  RenderOptions options = TerminalRenderOptions(GetParam());
  options.wide_glyphs = true;
  ExpectTerminalShowsEveryFrame(options, 4242u + GetParam());
}

// The same, on a terminal that has said it has REP: box edges and runs of one glyph are
// repeated, and what REP leaves must be what the frame shows.
TEST_P(RendererOnVterm, TerminalShowsEveryFrameWithRepeatedGlyphs) {
  RenderOptions options = TerminalRenderOptions(GetParam());
  options.repeat_glyphs = true;
  ExpectTerminalShowsEveryFrame(options, 9191u + GetParam());
}

// Grey on black; blue and reverse backgrounds; and a bright startup attribute, which SGR 0
// draws without bold.
INSTANTIATE_TEST_SUITE_P(Renderer, RendererOnVterm, ::testing::Values(0x07, 0x17, 0x70, 0x1E));

}  // namespace
}  // namespace console
