#include "console/terminal/size_notice.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "console/frame.h"
#include "console/terminal/renderer.h"

namespace console {
namespace {

// The two glyphs of the notice beyond ASCII, and their stand-ins.
constexpr std::string_view kTimes = "\u00D7";
constexpr std::string_view kOUmlaut = "\u00F6";

std::string Size(int columns, int rows) {
  return std::to_string(columns) + " " + std::string(kTimes) + " " + std::to_string(rows);
}

// The first `count` characters of UTF-8 `text`; every character here is one column wide.
std::string FirstCharacters(const std::string& text, int count) {
  std::size_t end = 0;
  for (int taken = 0; end < text.size() && taken < count; ++taken) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(0, end);
}

// Built afresh rather than replaced in place: GCC 12 at -O3 warns falsely (-Wrestrict)
// about std::string::replace here.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start).append(to);
    start = at + from.size();
  }
  out.append(text, start);
  text = std::move(out);
}

int Length(const std::string& utf8) {
  return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

std::vector<std::string> SizeNoticeLines(int rows, int columns, Charset charset) {
  const std::string needed = Size(kColumns, kRows);
  const std::string now = Size(columns, rows);
  std::vector<std::string> lines = {
      "A programnak " + needed + "-" + std::string(kOUmlaut) + "s ablak kell (most " + now + ").",
      "This program needs an " + needed + " terminal (now " + now + ").",
  };
  for (std::string& line : lines) {
    if (charset == Charset::kAscii) {
      ReplaceAll(line, kTimes, "x");
      ReplaceAll(line, kOUmlaut, "o");
    }
    line = FirstCharacters(line, std::max(columns, 0));
  }
  return lines;
}

std::string RenderSizeNotice(int rows, int columns, Charset charset) {
  const std::vector<std::string> lines = SizeNoticeLines(rows, columns, charset);
  const int count = static_cast<int>(lines.size());
  const int top = std::max(1, (rows - count) / 2 + 1);
  // SGR 0 first, so the clear leaves the terminal's own background.
  std::string out = "\x1b[0m\x1b[2J";
  for (int i = 0; i < count && top + i <= rows; ++i) {
    const int left = std::max(1, (columns - Length(lines[i])) / 2 + 1);
    out += CursorPosition(left, top + i) + lines[i];
  }
  return out;
}

}  // namespace console
