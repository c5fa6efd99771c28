#include "console/web/page_frame.h"

#include <array>
#include <cstdio>
#include <set>
#include <utility>

#include "console/cp437.h"
#include "console/random_source.h"
#include "console/scripted/scripted_backend.h"

namespace console {
namespace {

// The VGA text palette by the attribute's 4-bit colour numbers, as page.js has it (the
// browser suite checks that the two agree).
constexpr std::array<const char*, 16> kPalette = {"#000", "#00a", "#0a0", "#0aa", "#a00", "#a0a",
                                                  "#a50", "#aaa", "#555", "#55f", "#5f5", "#5ff",
                                                  "#f55", "#f5f", "#ff5", "#fff"};

std::optional<Frame> FrameAtFirstKeyWait(const ProgramBody& body, TimeOfDay start,
                                         std::uint64_t seed) {
  ScriptedBackend backend(start);
  Pcg32Random random(seed);
  const ScriptedRun run = RunScripted(backend, random, body);
  // A stall at virtual time 0 is a wait for a key with no deadline, before any delay.
  if (run.ended() || backend.NowMs() != 0) return std::nullopt;
  return backend.shown();
}

// Two lower-case hex digits follow the a, so 0x07 gives a07; the four bytes hold those three
// characters and the closing zero.
std::string ClassName(std::uint8_t attribute) {
  char name[4];
  std::snprintf(name, sizeof name, "a%02x", attribute);
  return name;
}

void AppendEscaped(std::string& html, std::uint8_t code) {
  switch (code) {
    case '&':
      html += "&amp;";
      break;
    case '<':
      html += "&lt;";
      break;
    case '>':
      html += "&gt;";
      break;
    default:
      AppendCp437AsUtf8(html, code);
  }
}

// The shade glyph (code page 437's 0xB1): the page paints its cells with a pattern of its
// own in place of the glyph (a <b> of its own), whose checks run on across rows.
constexpr std::uint8_t kShade = 0xB1;

// One element per run of one attribute: a <b> for a run of shade, a <span> for the rest.
std::string RowHtml(const Frame& frame, int row) {
  std::string html = "<div>";
  const auto run_of = [&](int column) {
    const Cell& cell = frame.at(column, row);
    return std::pair{cell.attribute, cell.code == kShade};
  };
  for (int start = 1; start <= kColumns;) {
    const auto [attribute, shade] = run_of(start);
    const char* tag = shade ? "b" : "span";
    html += std::string("<") + tag + " class=\"" + ClassName(attribute) + "\">";
    int column = start;
    for (; column <= kColumns && run_of(column) == run_of(start); ++column) {
      AppendEscaped(html, frame.at(column, row).code);
    }
    html += std::string("</") + tag + ">";
    start = column;
  }
  return html + "</div>";
}

}  // namespace

std::optional<Frame> FirstKeyWaitFrame(const ProgramBody& body) {
  const auto morning = FrameAtFirstKeyWait(body, {0, 0, 0, 0}, 1);
  // Every clock field and the seed differ from the first run, so a screen that shows any of them
  // comes out different.
  const auto evening = FrameAtFirstKeyWait(body, {23, 59, 59, 99}, 2);
  if (!morning || !evening || *morning != *evening) return std::nullopt;
  return morning;
}

std::string PageRowsHtml(const Frame& frame) {
  std::string html;
  for (int row = 1; row <= kRows; ++row) html += RowHtml(frame, row);
  return html + "<div id=\"cursor\" style=\"--x:" + std::to_string(frame.cursor_column) +
         ";--y:" + std::to_string(frame.cursor_row) + "\"></div>";
}

std::string PageAttributeRules(const Frame& frame) {
  std::string rules;
  std::set<std::uint8_t> seen;
  for (const Cell& cell : frame.cells) {
    if (!seen.insert(cell.attribute).second) continue;
    // Attribute 0x1e gives .a1e with colour 14, #ff5, on background 1, #00a. The mask with 7 drops
    // the top bit, so 0x9e has the same colours under its own class.
    rules += "." + ClassName(cell.attribute) + "{color:" + kPalette[cell.attribute & 15] +
             ";background:" + kPalette[(cell.attribute >> 4) & 7] + "}";
  }
  return rules;
}

}  // namespace console
