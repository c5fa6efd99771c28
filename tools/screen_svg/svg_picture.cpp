#include "tools/screen_svg/svg_picture.h"

#include <array>
#include <cstdint>

#include "console/cp437.h"

namespace screen_svg {
namespace {

using console::Cell;
using console::Frame;

// The VGA text-mode palette, in PC colour order (blue = 1, green = 2, red = 4, +8 bright).
constexpr std::array<std::string_view, 16> kPalette = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

// Where a glyph's baseline sits in its cell: low enough that descenders stay inside.
constexpr int kBaseline = 15;
constexpr int kFontSize = 16;
// The PC's cursor: a bar over the bottom two scan lines of its cell.
constexpr int kCursorHeight = 2;

int Foreground(std::uint8_t attribute) { return attribute & 0x0F; }
int Background(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }

// A blank draws nothing on a black background, whatever its attribute.
bool Blank(const Cell& cell) {
  const char32_t glyph = console::kCp437ToUnicode[cell.code];
  return glyph == U' ';
}

void AppendEscaped(std::string& out, char32_t glyph) {
  switch (glyph) {
    case U'&':
      out += "&amp;";
      return;
    case U'<':
      out += "&lt;";
      return;
    case U'>':
      out += "&gt;";
      return;
    default:
      console::AppendUtf8(out, glyph);
  }
}

std::string Number(int value) { return std::to_string(value); }

// Runs of cells in one row that share the background, drawn as one rectangle each.
void AppendBackgrounds(std::string& out, const Frame& frame, int row) {
  int column = 1;
  while (column <= console::kColumns) {
    const int colour = Background(frame.at(column, row).attribute);
    int end = column;
    while (end < console::kColumns && Background(frame.at(end + 1, row).attribute) == colour) ++end;
    if (colour != 0) {
      out += "<rect x=\"" + Number((column - 1) * kCellWidth) + "\" y=\"" +
             Number((row - 1) * kCellHeight) + "\" width=\"" +
             Number((end - column + 1) * kCellWidth) + "\" height=\"" + Number(kCellHeight) +
             "\" fill=\"" + std::string(kPalette[colour]) + "\"/>\n";
    }
    column = end + 1;
  }
}

// Runs of non-blank cells in one row that share the foreground, one <text> each. Every
// glyph gets its own x, so the columns line up whatever the font's advance width is.
void AppendGlyphs(std::string& out, const Frame& frame, int row) {
  int column = 1;
  while (column <= console::kColumns) {
    const Cell& first = frame.at(column, row);
    if (Blank(first)) {
      ++column;
      continue;
    }
    const int colour = Foreground(first.attribute);
    std::string xs;
    std::string glyphs;
    while (column <= console::kColumns && !Blank(frame.at(column, row)) &&
           Foreground(frame.at(column, row).attribute) == colour) {
      if (!xs.empty()) xs += ' ';
      xs += Number((column - 1) * kCellWidth);
      AppendEscaped(glyphs, console::kCp437ToUnicode[frame.at(column, row).code]);
      ++column;
    }
    // Appended piece by piece: the run's positions and glyphs are copied once, into `out`.
    out += "<text class=\"f" + Number(colour) + "\" x=\"";
    out += xs;
    out += "\" y=\"" + Number((row - 1) * kCellHeight + kBaseline) + "\">";
    out += glyphs;
    out += "</text>\n";
  }
}

void AppendStyle(std::string& out) {
  out += "<style>\n";
  out +=
      "text { font-family: 'DejaVu Sans Mono', 'Liberation Mono', Consolas, Menlo, "
      "monospace; font-size: " +
      Number(kFontSize) + "px; }\n";
  for (int colour = 0; colour < 16; ++colour) {
    out += ".f" + Number(colour) + " { fill: " + std::string(kPalette[colour]) +
           (colour >= 8 ? "; font-weight: bold" : "") + "; }\n";
  }
  out += "</style>\n";
}

}  // namespace

std::string_view PcColour(int colour) { return kPalette[colour & 0x0F]; }

std::string FrameToSvg(const Frame& frame, std::string_view title) {
  const int width = console::kColumns * kCellWidth;
  const int height = console::kRows * kCellHeight;
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(width) +
                    "\" height=\"" + Number(height) + "\" viewBox=\"0 0 " + Number(width) + " " +
                    Number(height) + "\">\n<title>";
  for (const char c : title) {
    // ASCII bytes never occur inside a multi-byte UTF-8 character, so bytewise is safe.
    if (c == '&' || c == '<' || c == '>') {
      AppendEscaped(out, static_cast<char32_t>(c));
    } else {
      out += c;
    }
  }
  out += "</title>\n";
  AppendStyle(out);
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#000000\"/>\n";
  for (int row = 1; row <= console::kRows; ++row) AppendBackgrounds(out, frame, row);
  for (int row = 1; row <= console::kRows; ++row) AppendGlyphs(out, frame, row);
  // The cursor takes the colour of the cell it stands on, as on the PC.
  const Cell& under = frame.at(frame.cursor_column, frame.cursor_row);
  out += "<rect x=\"" + Number((frame.cursor_column - 1) * kCellWidth) + "\" y=\"" +
         Number(frame.cursor_row * kCellHeight - kCursorHeight) + "\" width=\"" +
         Number(kCellWidth) + "\" height=\"" + Number(kCursorHeight) + "\" fill=\"" +
         std::string(kPalette[Foreground(under.attribute)]) + "\"/>\n";
  out += "</svg>\n";
  return out;
}

}  // namespace screen_svg
