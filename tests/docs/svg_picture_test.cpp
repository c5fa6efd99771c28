// The SVG writer: glyphs where the cells are, bright apart from dim, and nothing that a
// browser would read differently from the screen.
#include "tools/screen_svg/svg_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/frame.h"

namespace screen_svg {
namespace {

using console::Frame;

constexpr std::uint8_t kDim = 0x07;
constexpr std::uint8_t kBright = 0x0F;

Frame With(std::initializer_list<std::pair<int, console::Cell>> cells, int row = 3) {
  Frame frame = console::BlankFrame(kDim);
  for (const auto& [column, cell] : cells) frame.at(column, row) = cell;
  return frame;
}

// Every element of `svg` that starts with `open` (say "<text"), whole, in order: what
// a picture draws, compared in full rather than counted.
std::vector<std::string> Elements(std::string_view svg, std::string_view open) {
  std::vector<std::string> elements;
  for (auto at = svg.find(open); at != std::string_view::npos; at = svg.find(open, at + 1)) {
    const auto end = svg.find('\n', at);
    elements.emplace_back(svg.substr(at, end - at));
  }
  return elements;
}

struct GlyphCase {
  const char* what;
  std::uint8_t code;
  const char* element;  // the <text> element the cell at column 5, row 3 becomes
};

class GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphTest, CellBecomesItsGlyphAtItsColumnAndRow) {
  const GlyphCase& c = GetParam();
  const std::string svg = FrameToSvg(With({{5, {c.code, kDim}}}), "t");
  EXPECT_EQ(Elements(svg, "<text"), std::vector<std::string>{c.element}) << svg;
}

// Column 5 starts at x = 4 cells, row 3's baseline lies 15 units into its cell.
INSTANTIATE_TEST_SUITE_P(
    Glyphs, GlyphTest,
    ::testing::Values(
        GlyphCase{"letter", 'A', R"(<text class="f7" x="40" y="55">A</text>)"},
        GlyphCase{"shade", 0xB1, "<text class=\"f7\" x=\"40\" y=\"55\">\u2592</text>"},
        GlyphCase{"accented", 0x93, "<text class=\"f7\" x=\"40\" y=\"55\">\u00F4</text>"},
        GlyphCase{"control code picture", 0x01,
                  "<text class=\"f7\" x=\"40\" y=\"55\">\u263A</text>"},
        GlyphCase{"ampersand", '&', R"(<text class="f7" x="40" y="55">&amp;</text>)"},
        GlyphCase{"less than", '<', R"(<text class="f7" x="40" y="55">&lt;</text>)"}),
    [](const auto& tc) {
      std::string name = tc.param.what;
      for (char& c : name) c = c == ' ' ? '_' : c;
      return name;
    });

TEST(SvgPictureTest, RunsSplitAtBlanksAndAtAttributeChangesWithAnXPerGlyph) {
  // "ab" dim, "C" bright right after it, a gap, then "d" dim.
  const Frame frame =
      With({{1, {'a', kDim}}, {2, {'b', kDim}}, {3, {'C', kBright}}, {5, {'d', kDim}}}, 1);
  const std::string svg = FrameToSvg(frame, "t");
  EXPECT_EQ(Elements(svg, "<text"), (std::vector<std::string>{
                                        R"(<text class="f7" x="0 10" y="15">ab</text>)",
                                        R"(<text class="f15" x="20" y="15">C</text>)",
                                        R"(<text class="f7" x="40" y="15">d</text>)",
                                    }))
      << svg;
}

TEST(SvgPictureTest, BrightIsWhiteAndBoldDimIsLightGreyAndPlain) {
  const std::string svg = FrameToSvg(console::BlankFrame(kDim), "t");
  EXPECT_NE(svg.find(".f15 { fill: #FFFFFF; font-weight: bold; }"), std::string::npos) << svg;
  EXPECT_NE(svg.find(".f7 { fill: #AAAAAA; }"), std::string::npos) << svg;
}

TEST(SvgPictureTest, BlankScreenHasNoTextAndOnlyTheBlackBackgroundAndCursor) {
  Frame frame = console::BlankFrame(kBright);  // blanks draw nothing whatever the attribute
  frame.cursor_column = 80;
  frame.cursor_row = 25;
  const std::string svg = FrameToSvg(frame, "t");
  EXPECT_EQ(Elements(svg, "<text"), std::vector<std::string>{}) << svg;
  // The background, then the cursor: the bottom two units of the last cell, in the cell's
  // colour.
  EXPECT_EQ(Elements(svg, "<rect"),
            (std::vector<std::string>{
                R"(<rect width="100%" height="100%" fill="#000000"/>)",
                R"(<rect x="790" y="498" width="10" height="2" fill="#FFFFFF"/>)",
            }))
      << svg;
}

TEST(SvgPictureTest, ColouredBackgroundIsOneRectanglePerRun) {
  // Blue background (attribute 0x17) on columns 3..5 of row 2.
  const Frame frame = With({{3, {' ', 0x17}}, {4, {'x', 0x17}}, {5, {' ', 0x17}}}, 2);
  const std::string svg = FrameToSvg(frame, "t");
  EXPECT_NE(svg.find(R"(<rect x="20" y="20" width="30" height="20" fill="#0000AA"/>)"),
            std::string::npos)
      << svg;
}

TEST(SvgPictureTest, WholePictureIs80By25CellsAndTitleIsEscaped) {
  const std::string svg = FrameToSvg(console::BlankFrame(kDim), "Fômenü <1> & more");
  EXPECT_EQ(svg.rfind(R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="500")", 0), 0u)
      << svg;
  EXPECT_NE(svg.find("<title>Fômenü &lt;1&gt; &amp; more</title>"), std::string::npos) << svg;
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
}  // namespace screen_svg
