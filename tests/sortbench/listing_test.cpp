#include "sortbench/listing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/cp437.h"
#include "console/scripted/scripted_backend.h"
#include "console/scripted/scripted_random.h"
#include "listing_expect.h"
#include "sortbench/frames.h"

namespace sortbench {
namespace {

using namespace console::literals;
using test_support::ExpectedScreen;
using test_support::ScreenMatches;
using testing::ListingScreen;
using testing::PutEntries;

struct ListingCase {
  const char* name;
  int count;
  std::uint8_t startup;  // the startup attribute: index text; with bit 3, the values
  int firstShown;        // entry in the top-left cell after any scrolling
  // Cells of the last screen row of entries, from this column to 78, that scrolled in and
  // so are blank in the bright attribute (0: nothing scrolled in there).
  int brightBlankFrom;
  int brightBlankRow;
  int cursorColumn;  // window-relative, where the listing leaves the cursor
  int cursorRow;
};

std::ostream& operator<<(std::ostream& out, const ListingCase& c) { return out << c.name; }

char Digit(std::uint8_t attribute) { return "0123456789ABCDEF"[attribute & 0x0F]; }

class ShowArrayTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ShowArrayTest, ListsWorkSevenToARowAndScrollsPastTheWindow) {
  const ListingCase& c = GetParam();
  console::ScriptedBackend backend({12, 0, 0, 0}, c.startup);
  console::ScriptedRandom random;
  console::Console console(backend, random);
  Workbench bench(console);
  bench.ElementCount = static_cast<std::int16_t>(c.count);
  // Values of every width the listing meets, negatives included; one past the count too,
  // which must not be listed.
  for (int i = 1; i <= kMaxElements; ++i) {
    bench.Work[i] = static_cast<std::int16_t>((i * 37) % 4996 - 1998);
    bench.Master[i] = -1;
  }
  const std::string_view title = "Föltöltés növekedve"_cp437;

  DrawActionFrame(console);
  ShowArray(bench, title);

  const char normal = Digit(c.startup);
  const char bright = Digit(c.startup | 0x08);
  ExpectedScreen expected = ListingScreen(title, 32, normal, bright);
  PutEntries(expected, c.firstShown, c.count, bench.Work, normal, bright);
  if (c.brightBlankFrom > 0)
    expected.Blank(c.brightBlankFrom, c.brightBlankRow, 78, c.brightBlankRow, bright);
  EXPECT_TRUE(ScreenMatches(console.screen().frame(), expected));

  // The listing ends bright, in the inner window, with the cursor after the last entry.
  EXPECT_EQ(console.screen().Attribute(), c.startup | 0x08);
  EXPECT_EQ(console.screen().window(), (console::Window{2, 2, 78, 23}));
  EXPECT_EQ(console.screen().CursorColumn(), c.cursorColumn);
  EXPECT_EQ(console.screen().CursorRow(), c.cursorRow);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ShowArrayTest,
    ::testing::Values(
        // 14 full rows and a last row of entries 99 and 100.
        ListingCase{"Hundred", 100, 0x07, 1, 0, 0, 23, 15},
        // The index in the startup attribute, not merely a dimmed one.
        ListingCase{"HundredBrightStartup", 100, 0x0B, 1, 0, 0, 23, 15},
        // 15 full rows: the cursor has already wrapped to an empty 16th.
        ListingCase{"HundredFive", 105, 0x07, 1, 0, 0, 1, 16},
        // Fills all 22 rows, the last one partly, without scrolling.
        ListingCase{"HundredFiftyThree", 153, 0x07, 1, 0, 0, 67, 22},
        // The wrap after entry 154 scrolls entries 1..7 away and leaves an empty bottom row.
        ListingCase{"HundredFiftyFour", 154, 0x07, 8, 2, 23, 1, 22},
        // The last 22 rows: 848..1000, the bottom one holding 995..1000.
        ListingCase{"Thousand", 1000, 0x07, 848, 68, 23, 67, 22}),
    [](const ::testing::TestParamInfo<ListingCase>& tc) { return std::string(tc.param.name); });

// The titles stand on the top border, centred by (80 - length) div 2 + 2.
TEST(ShowArrayTitleTest, StandsOnTheTopBorderAtItsColumn) {
  struct TitleCase {
    std::string_view title;
    int column;
  };
  const TitleCase cases[] = {
      {"Föltöltés növekedve"_cp437, 32},
      {"Föltöltés azonosakkal"_cp437, 31},
      {"Föltöltés véletlenekkel"_cp437, 30},
      {"Föltöltés majdnem rendezve"_cp437, 29},
      {"Buborék"_cp437, 38},
      {"Minimumkiválasztásos"_cp437, 32},
      {"Beillesztéses"_cp437, 35},
      {""_cp437, 42},
  };
  for (const TitleCase& c : cases) {
    console::ScriptedBackend backend;
    console::ScriptedRandom random;
    console::Console console(backend, random);
    Workbench bench(console);
    DrawActionFrame(console);
    ShowArray(bench, c.title);  // ElementCount 0: the title alone
    ExpectedScreen expected = ListingScreen(c.title, c.column);
    EXPECT_TRUE(ScreenMatches(console.screen().frame(), expected)) << console::Cp437ToUtf8(c.title);
  }
}

}  // namespace
}  // namespace sortbench
