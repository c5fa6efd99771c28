// The renderer on an arbitrary pair of frames. A terminal (libvterm) holding the first
// frame must show the second after the bytes rendered between them, cells, looks and
// cursor alike; and outside the renderer's own CSI sequences and its moves (CR, LF, BS)
// no byte may be a control character (C0, DEL or, once decoded, C1).
#include <fuzzer/FuzzedDataProvider.h>
#include <vterm.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/terminal/renderer.h"
#include "tests/support/vterm_screen.h"

namespace {

using console::Frame;
using console::kColumns;
using console::kRows;

void Require(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "renderer: %s\n", what.c_str());
  std::abort();
}

// Only RI and the CSI sequences the renderer sends (moves, SGR, erases, REP, the
// synchronized-output marks), with digits, ';' and '?' between, start with Esc; CR, LF
// and BS are moves; everything else is well-formed UTF-8 of printable characters.
void CheckBytes(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == 'M') {  // RI: a row up
      i += 2;
      continue;
    }
    if (lead == 0x1B) {
      Require(i + 1 < bytes.size() && bytes[i + 1] == '[', "Esc not starting a CSI or RI");
      std::size_t end = i + 2;
      while (end < bytes.size() &&
             ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';' || bytes[end] == '?')) {
        ++end;
      }
      Require(end < bytes.size(), "a sequence cut off");
      const char final_byte = bytes[end];
      Require(std::string_view("HGABCDEFmJKXhlb").find(final_byte) != std::string_view::npos,
              std::string("a sequence ending in ") + final_byte);
      i = end + 1;
      continue;
    }
    if (lead == '\r' || lead == '\n' || lead == '\b') {
      ++i;
      continue;
    }
    const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    Require(extra >= 0, "a byte that starts no UTF-8 character");
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      Require(i + k < bytes.size(), "a character cut off");
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      Require((next & 0xC0) == 0x80, "broken UTF-8");
      cp = (cp << 6) | (next & 0x3F);
    }
    Require(!(cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)),
            "a control character U+" + std::to_string(static_cast<unsigned>(cp)));
    i += extra + 1;
  }
}

class Terminal {
 public:
  Terminal() { Feed("\x1b[?7l"); }  // the terminal session turns autowrap off
  void Feed(const std::string& bytes) { vt_.Feed(bytes); }

  // Checks every cell and the cursor against `frame`; the looks as SGR state relative to
  // the terminal's defaults, which stand for the startup attribute.
  void Expect(const Frame& frame, std::uint8_t startup, const char* when) const {
    constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const VTermScreenCell cell = vt_.CellAt(column, row);
        const console::Cell want = frame.at(column, row);
        const char32_t shown = vt_.GlyphAt(column, row);
        const bool plain = want.attribute == startup;
        const int fg = want.attribute & 7;
        const int bg = (want.attribute >> 4) & 7;
        const bool fg_right = fg == (startup & 7) ? VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)
                                                  : VTERM_COLOR_IS_INDEXED(&cell.fg) &&
                                                        cell.fg.indexed.idx == kAnsi[fg];
        const bool bg_right = bg == ((startup >> 4) & 7) ? VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)
                                                         : VTERM_COLOR_IS_INDEXED(&cell.bg) &&
                                                               cell.bg.indexed.idx == kAnsi[bg];
        // A blank shows only its background: its foreground, intensity and blink are
        // nothing anyone sees, and the renderer need not send them.
        const bool blank = console::kCp437ToUnicode[want.code] == U' ';
        const bool right =
            shown == console::kCp437ToUnicode[want.code] && bg_right &&
            (blank || (bool(cell.attrs.bold) == (!plain && (want.attribute & 0x08)) &&
                       bool(cell.attrs.blink) == (!plain && (want.attribute & 0x80)) && fg_right));
        if (!right) {
          Require(false, std::string("cell differs ") + when + ", column " +
                             std::to_string(column) + ", row " + std::to_string(row) + ": code " +
                             std::to_string(want.code) + ", attribute " +
                             std::to_string(want.attribute) + ", startup " +
                             std::to_string(startup));
        }
      }
    }
    Require(vt_.Cursor() == std::make_pair(frame.cursor_column, frame.cursor_row),
            std::string("cursor misplaced ") + when);
  }

 private:
  test_support::VtermScreen vt_;
};

std::uint8_t Attribute(FuzzedDataProvider& in, std::uint8_t startup) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return startup;
    case 1:
      return startup | 0x08;
    case 2:
      return startup & ~0x08;
    default:
      return in.ConsumeIntegral<std::uint8_t>();
  }
}

// Changes to `frame`: runs of cells (as text is written, or blanks as a clear leaves
// them), single cells, and the cursor.
void Change(FuzzedDataProvider& in, Frame& frame, std::uint8_t startup) {
  const int edits = in.ConsumeIntegralInRange<int>(0, 24);
  for (int e = 0; e < edits && in.remaining_bytes() > 0; ++e) {
    const int start = in.ConsumeIntegralInRange<int>(0, kColumns * kRows - 1);
    const int length = in.ConsumeIntegralInRange<int>(1, in.ConsumeBool() ? 4 : 200);
    const std::uint8_t attribute = Attribute(in, startup);
    const bool one_code = in.ConsumeBool();
    const bool blanks = in.ConsumeBool();
    std::uint8_t code = blanks ? ' ' : in.ConsumeIntegral<std::uint8_t>();
    for (int k = start; k < std::min(start + length, kColumns * kRows); ++k) {
      frame.cells[k] = console::Cell{code, attribute};
      if (!one_code && !blanks) code = in.ConsumeIntegral<std::uint8_t>();
    }
  }
  if (in.ConsumeBool()) {
    frame.cursor_column = in.ConsumeIntegralInRange<int>(1, kColumns);
    frame.cursor_row = in.ConsumeIntegralInRange<int>(1, kRows);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // The terminal backend starts in the PC's grey on black; any other startup attribute
  // (blink is never part of one) is tried as well.
  const std::uint8_t startup =
      in.ConsumeBool() ? console::kDefaultAttribute : in.ConsumeIntegral<std::uint8_t>() & 0x7F;
  console::RenderOptions options = console::TerminalRenderOptions(startup);
  options.wide_glyphs = in.ConsumeBool();
  options.synchronized_output = in.ConsumeBool();
  options.repeat_glyphs = in.ConsumeBool();

  Terminal terminal;
  console::TerminalImage shown;
  std::string bytes = console::RenderFirstPicture(shown, options);
  CheckBytes(bytes);
  terminal.Feed(bytes);

  Frame first = shown.frame;
  Change(in, first, startup);
  bytes = console::Render(shown, first, options);
  CheckBytes(bytes);
  terminal.Feed(bytes);
  terminal.Expect(first, startup, "after the first frame");

  Frame second = in.ConsumeBool() ? first : console::BlankFrame(startup);
  Change(in, second, startup);
  bytes = console::Render(shown, second, options);
  CheckBytes(bytes);
  terminal.Feed(bytes);
  terminal.Expect(second, startup, "after the second frame");
  for (int i = 0; i < kColumns * kRows; ++i) {
    Require(console::LookTheSame(shown.frame.cells[i], second.cells[i]),
            "the renderer's picture of the terminal is not the frame");
  }
  Require(console::Render(shown, second, options).empty(), "an unchanged frame sends bytes");
  return 0;
}
