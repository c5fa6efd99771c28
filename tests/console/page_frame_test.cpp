/*
 * Checks two ways a text screen becomes a web page: a `Frame` turned into HTML rows and the CSS
 * rules for its attributes, and a program run up to its first key wait to obtain such a frame. The
 * HTML and CSS tests build frames by hand and compare whole strings, so a change in markup, class
 * names or order shows up here. The key wait tests pass in program bodies that use a `Console`,
 * and expect no frame where the screen could differ between runs or takes a delay to appear.
 */
#include "console/web/page_frame.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "console/console.h"
#include "console/scripted/scripted_backend.h"
#include "movecount/experiment.h"
#include "sortbench/main_menu.h"

namespace console {
namespace {

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// An untouched row is one run in the default attribute, so its 80 blanks share a single span.
const std::string kBlankRow = "<div><span class=\"a07\">" + std::string(80, ' ') + "</span></div>";

TEST(PageRowsHtmlTest, WritesASpanForEachRunOfOneAttributeAShadeRunApartAndTheCursorLast) {
  Frame frame = BlankFrame(kDefaultAttribute);
  const std::string text = "a<b&c>\xB1\xB1x\xB1";
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    frame.at(1 + i, 1).code = static_cast<std::uint8_t>(text[i]);
  }
  // Columns 5 to 7 hold `c`, `>` and the first of two adjacent shades, so the attribute changes
  // between the shades and they must come out as two `<b>` elements.
  for (int column = 5; column <= 7; ++column) frame.at(column, 1).attribute = 0x1E;
  frame.at(80, 1).attribute = 0x9E;
  frame.cursor_column = 12;
  frame.cursor_row = 25;

  // The ten characters fill columns 1 to 10 and column 80 has its own attribute, which leaves
  // columns 11 to 79, or 69 blanks, for the last default span.
  const std::string first =
      "<div><span class=\"a07\">a&lt;b&amp;</span>"
      "<span class=\"a1e\">c&gt;</span>"
      "<b class=\"a1e\">\u2592</b>"
      "<b class=\"a07\">\u2592</b>"
      "<span class=\"a07\">x</span>"
      "<b class=\"a07\">\u2592</b>"
      "<span class=\"a07\">" +
      std::string(69, ' ') +
      "</span>"
      "<span class=\"a9e\"> </span></div>";
  EXPECT_EQ(PageRowsHtml(frame),
            first + Repeat(kBlankRow, 24) + "<div id=\"cursor\" style=\"--x:12;--y:25\"></div>");
}

// The low four bits pick the text colour and bits 4 to 6 the background: 0x1E gives colour 14 on
// 1. 0x1E is set in two separate cells yet must yield one rule, and 07 comes from the cells left
// blank.
TEST(PageAttributeRulesTest, GivesEachAttributeShownOneRuleInTheVgaColours) {
  Frame frame = BlankFrame(kDefaultAttribute);
  frame.at(3, 2).attribute = 0x1E;
  frame.at(1, 3).attribute = 0x70;
  frame.at(2, 3).attribute = 0x9E;  // blinking: the background from bits 4 to 6 alone
  frame.at(4, 4).attribute = 0x1E;
  EXPECT_EQ(PageAttributeRules(frame),
            ".a07{color:#aaa;background:#000}.a1e{color:#ff5;background:#00a}"
            ".a70{color:#000;background:#aaa}.a9e{color:#ff5;background:#00a}");
}

struct FirstFrameCase {
  // Also the source of the test's name, so two cases must differ in letters or digits, not just in
  // spaces or punctuation.
  const char* what;
  ProgramBody body;
  bool drawn;
};

class FirstKeyWaitFrameTest : public testing::TestWithParam<FirstFrameCase> {};

TEST_P(FirstKeyWaitFrameTest, IsThereOnlyForAScreenTheSameOnEveryRun) {
  EXPECT_EQ(FirstKeyWaitFrame(GetParam().body).has_value(), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, FirstKeyWaitFrameTest,
    testing::Values(FirstFrameCase{"the sortbench main menu", sortbench::RunSortbench, true},
                    FirstFrameCase{"movecount's first report", movecount::RunExperiment, true},
                    FirstFrameCase{"a greeting",
                                   [](Console& console) {
                                     console.WriteText("Hello");
                                     (void)console.ReadKeyCode();
                                   },
                                   true},
                    FirstFrameCase{"the time of day",
                                   [](Console& console) {
                                     console.WriteText(Number{console.ReadTimeOfDay().hours, 2});
                                     (void)console.ReadKeyCode();
                                   },
                                   false},
                    FirstFrameCase{"a random number",
                                   [](Console& console) {
                                     console.WriteText(Number{console.RandomBelow(1000), 3});
                                     (void)console.ReadKeyCode();
                                   },
                                   false},
                    FirstFrameCase{"a screen after a delay",
                                   [](Console& console) {
                                     // The text is the same on every run, but the delay before the
                                     // first wait is enough to rule the frame out.
                                     console.DelayMs(100);
                                     console.WriteText("Late");
                                     (void)console.ReadKeyCode();
                                   },
                                   false},
                    FirstFrameCase{"no wait at all",
                                   [](Console& console) { console.WriteText("Bye"); }, false}),
    [](const testing::TestParamInfo<FirstFrameCase>& named) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "a
      // greeting" becomes `agreeting`.
      std::string name;
      for (const char c : std::string(named.param.what)) {
        // `std::isalnum` is undefined for negative values other than EOF, which a plain `char` can
        // hold; hence the cast.
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      }
      return name;
    });

TEST(FirstKeyWaitFrameShownTest, IsTheFrameShownAtTheFirstWait) {
  const auto frame = FirstKeyWaitFrame([](Console& console) {
    console.MoveCursor(3, 4);
    console.WriteText("Hi");
    (void)console.ReadKeyCode();
    // Comes after the first wait, so it must not show in the frame: row 4 ends in blanks after
    // "Hi", and the cursor stands at column 3 + 2 = 5.
    console.WriteText("!");
    (void)console.ReadKeyCode();
  });
  // Has to be an ASSERT, as the lines below dereference the optional.
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(FrameTextRow(*frame, 4), "  Hi" + std::string(76, ' '));
  EXPECT_EQ(frame->cursor_column, 5);
  EXPECT_EQ(frame->cursor_row, 4);
}

}  // namespace
}  // namespace console
