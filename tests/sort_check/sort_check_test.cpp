/*
 * Runs deliberately faulty sorts through the checker and compares its verdicts and messages with
 * the expected text. The faulty sorts come first, and most of them call the reference insertion
 * sort and then spoil its result, so the fault is known exactly. The tests then widen step by
 * step: one run through CheckRun, a whole method through CheckMethod, the probes that tell an
 * unwritten method from a wrong one, and the report that joins these. The last part covers the CSV
 * cells and JudgeRun, which judges a returned array without calling a sort. Arrays count from
 * Work[1]; Work[0] is a spare slot.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lab/sort_check/check_report.h"
#include "lab/sort_check/class_check.h"
#include "lab/sort_check/isolated_check.h"
#include "lab/sort_check/method_check.h"
#include "lab/sort_check/method_source.h"
#include "lab/sort_check/written_probe.h"
#include "reference_sorts.h"
#include "sortbench/sort_menu.h"

namespace sortcheck {
namespace {

using sortbench::SortFunction;
using ::testing::HasSubstr;

// ---------------------------------------------------------------------------------------
// Sorts with the mistakes students make.

void EmptySort(ProgramElement[], int) {}

// Sorts, then copies the next-to-last over the last: the largest number is lost.
void DropsTheLargest(ProgramElement Work[], int ElementCount) {
  // Given 3 1 2, the sort leaves 1 2 3 and the copy makes it 1 2 2. The result is still in
  // ascending order, so a check of the order alone would pass it; the fault shows only when the
  // numbers are counted against those given.
  sortbench::reference::InsertionSort(Work, ElementCount);
  Work[ElementCount] = Work[ElementCount - 1];
}

// The elements stand in Work[1] to Work[ElementCount], so the reversed range starts at Work + 1
// and its exclusive end is Work + ElementCount + 1. Work[0] keeps its place; moving it would be
// reported as a write outside the array instead of a wrong direction.
void SortsDescending(ProgramElement Work[], int ElementCount) {
  sortbench::reference::InsertionSort(Work, ElementCount);
  std::reverse(Work + 1, Work + ElementCount + 1);
}

// The last element is never looked at: 4 3 2 1 becomes 2 3 4 1. Data whose largest number already
// stands last come out right, so this mistake passes some runs.
void StopsOneShort(ProgramElement Work[], int ElementCount) {
  sortbench::reference::InsertionSort(Work, ElementCount - 1);
}

// Passing Work + 1 makes the sort's element 1 the caller's Work[2], and the count drops by one so
// that it still ends at Work[ElementCount]. 4 3 2 1 becomes 4 1 2 3, with Work[1] untouched.
void StartsOneLate(ProgramElement Work[], int ElementCount) {
  sortbench::reference::InsertionSort(Work + 1, ElementCount - 1);
}

// Sorts, then exchanges the third and fourth.
void Shuffles(ProgramElement Work[], int ElementCount) {
  // The exchange needs at least four elements; with three it would reach Work[4], outside the
  // array, and a different fault would be reported. The same numbers remain, so the order is the
  // one thing wrong.
  sortbench::reference::InsertionSort(Work, ElementCount);
  std::swap(Work[3], Work[4]);
}

// The elements themselves end up correctly sorted, so the changed Work[0] is the one trace of the
// mistake. Given 3 1 2, it receives 3, the largest.
void WritesWorkZero(ProgramElement Work[], int ElementCount) {
  sortbench::reference::InsertionSort(Work, ElementCount);
  Work[0] = Work[ElementCount];
}

// A bubble sort whose passes go one element too far: its last comparison of every pass
// is with Work[ElementCount + 1].
void BubblesPastTheEnd(ProgramElement Work[], int ElementCount) {
  // In the first pass last equals ElementCount, so j reaches the last element and Work[j + 1] is
  // the slot behind it. With 3 1 2 and -32768 in that slot, the pass carries 3 to Work[3] and then
  // exchanges it with the -32768, leaving 1 2 -32768 and 3 outside. CheckRun must therefore
  // provide a slot there, or this sort would touch memory that is not the array's.
  for (int last = ElementCount; last >= 2; --last) {
    for (int j = 1; j <= last; ++j) {
      if (Work[j + 1] < Work[j]) std::swap(Work[j], Work[j + 1]);
    }
  }
}

// ---------------------------------------------------------------------------------------
// One run, word for word.

struct RunCase {
  // Becomes the last part of the test's name, so it must be unique within its suite and hold only
  // letters, digits and underscores.
  const char* name;
  SortFunction<ProgramElement> sort;
  // Slot 0 is part of the data, so {0, 3, 1, 2} is a run of three elements.
  WorkData data;  // Work[0..n]
  // Empty when the run is expected to pass.
  std::string fault;
};

// GoogleTest prints a parameter through this operator, so a failing case is shown by its name and
// not as a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const RunCase& c) { return out << c.name; }

class CheckRunTest : public ::testing::TestWithParam<RunCase> {};

// The first line: what went wrong; a view of the data may follow.
TEST_P(CheckRunTest, SaysWhatWentWrong) {
  const RunCase& c = GetParam();
  const std::string fault = CheckRun(c.sort, c.data);
  // A fault without a line break gives npos, and substr then returns the whole text, so one-line
  // faults and the empty text of a good run need no case of their own. The full fault, view
  // included, is printed on a failure.
  EXPECT_EQ(fault.substr(0, fault.find('\n')), c.fault) << fault;
}

// The same EmptySort passes on 1 2 2 3 and fails on 2 1 3: a run is judged by the array it leaves,
// not by whether the sort did any work. Equal neighbours count as ascending.
INSTANTIATE_TEST_SUITE_P(
    Faults, CheckRunTest,
    ::testing::Values(
        RunCase{"Correct", sortbench::reference::InsertionSort<ProgramElement>, {0, 3, 1, 2}, ""},
        RunCase{"LeavesSortedDataAlone", EmptySort, {0, 1, 2, 2, 3}, ""},
        RunCase{"LeavesUnsortedDataAlone",
                EmptySort,
                {0, 2, 1, 3},
                "it left the numbers exactly as they were: its loops never ran, or it never "
                "exchanged anything"},
        RunCase{"DropsAnElement",
                DropsTheLargest,
                {0, 3, 1, 2},
                "the numbers are not the ones it was given: 2 was there once before sorting "
                "and twice after (an element copied over another, where the two should have "
                "been exchanged through a third variable)"},
        RunCase{"Descending",
                SortsDescending,
                {0, 1, 3, 2},
                "it sorted them in descending order: a comparison is the wrong way round (< "
                "where > was meant, or the other way)"},
        RunCase{"StopsOneShort",
                StopsOneShort,
                {0, 4, 3, 2, 1},
                "Work[1..3] are in order, but the last element, Work[4], was left out: a loop "
                "stops one element short (< n where <= n was meant)"},
        RunCase{"StartsOneLate",
                StartsOneLate,
                {0, 4, 3, 2, 1},
                "Work[2..4] are in order, but the first element, Work[1], was left out: a loop "
                "starts at 2 where it should start at 1"},
        RunCase{"Shuffles",
                Shuffles,
                {0, 1, 2, 3, 4, 5},
                "not in ascending order from Work[4] on: Work[4] = 3 is smaller than Work[3] = "
                "4 before it"},
        // The smallest number stands just past the end, so the last pass drags it in.
        RunCase{"WritesPastTheEnd",
                BubblesPastTheEnd,
                {0, 3, 1, 2},
                "it changed Work[4] from -32768 to 3, which lies outside Work[1..3]. That is "
                "past the last element: a loop that goes one too far (<= where < was meant, "
                "with Work[j + 1]) reaches it. In the program that memory holds other data, "
                "which the method overwrites, or the method takes it in as a number to sort"},
        RunCase{"WritesBeforeTheStart",
                WritesWorkZero,
                {0, 3, 1, 2},
                "it changed Work[0] from 32767 to 3, which lies outside Work[1..3]. Work[0] is "
                "not one of the numbers: a loop that goes down to 0, or compares Work[j - 1] "
                "with j = 1, reaches it. In the program it is spare, so the mistake shows "
                "nowhere else, but the number it takes from Work[1..n] is lost"}),
    [](const ::testing::TestParamInfo<RunCase>& tc) { return std::string(tc.param.name); });

TEST(CheckRunViewTest, ShowsTheDataAroundTheFirstWrongPlace) {
  // The first wrong place is Work[4], and the view stops at Work[6] although there are eight
  // elements. The three rows must keep their padding, since the text is compared whole.
  EXPECT_EQ(CheckRun(Shuffles, {0, 1, 2, 3, 4, 5, 6, 7, 8}),
            "not in ascending order from Work[4] on: Work[4] = 3 is smaller than Work[3] = 4 "
            "before it\n"
            "    Work[1..6] given:           1 2 3 4 5 6\n"
            "    Work[1..6] after the sort:  1 2 4 3 5 6\n"
            "    Work[1..6] sorted would be: 1 2 3 4 5 6");
}

// ---------------------------------------------------------------------------------------
// Whole methods: every fill at every checked size.

struct FaultyMethodCase {
  const char* name;
  SortFunction<ProgramElement> sort;
  int failedRuns;            // of the 25 (5 fills x 5 sizes)
  // Only a beginning, since what follows can depend on the numbers drawn. It also pins the order
  // of the runs: the first failure of StopsOneShort is in the second fill named here, because the
  // ascending one passes.
  std::string firstFailure;  // how the first failed run begins
};

std::ostream& operator<<(std::ostream& out, const FaultyMethodCase& c) { return out << c.name; }

class FaultyMethodTest : public ::testing::TestWithParam<FaultyMethodCase> {};

// The total is checked beside the failures, so a run that was silently left out cannot look like
// one that passed.
TEST_P(FaultyMethodTest, FailsNamingTheFillTheSizeAndTheFault) {
  const FaultyMethodCase& c = GetParam();
  const MethodResult result = CheckMethod(c.sort);
  EXPECT_EQ(result.verdict, Verdict::kFails);
  EXPECT_EQ(result.runs, 25);
  EXPECT_EQ(result.failedRuns, c.failedRuns);
  EXPECT_EQ(result.firstFailure.substr(0, c.firstFailure.size()), c.firstFailure)
      << result.firstFailure;
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, FaultyMethodTest,
    ::testing::Values(
        // At 100 and 101 elements the ascending data end in two equal numbers: losing
        // one of them loses nothing.
        FaultyMethodCase{"DropsAnElement", DropsTheLargest, 15,
                         "filled \"Növekedôen\", 500 elements: the numbers are not the ones "
                         "it was given: "},
        FaultyMethodCase{"Descending", SortsDescending, 20,
                         "filled \"Növekedôen\", 100 elements: it sorted them in descending "
                         "order"},
        // Ascending data are already in order without the last element's help.
        FaultyMethodCase{"StopsOneShort", StopsOneShort, 10,
                         "filled \"Csökkenôen\", 100 elements: Work[1..99] are in order, but "
                         "the last element, Work[100], was left out"},
        FaultyMethodCase{"WritesPastTheEnd", BubblesPastTheEnd, 25,
                         "filled \"Növekedôen\", 100 elements: it changed Work[101] from "
                         "-32768 to "}),
    [](const ::testing::TestParamInfo<FaultyMethodCase>& tc) {
      return std::string(tc.param.name);
    });

TEST(CorrectMethodTest, EveryReferenceSortPassesEveryRun) {
  for (const auto& method : sortbench::reference::SortMethodsFor<ProgramElement>()) {
    const MethodResult result = CheckMethod(method.Sort);
    EXPECT_EQ(result.verdict, Verdict::kSorts) << result.firstFailure;
    EXPECT_EQ(result.runs, 25);
    EXPECT_EQ(result.failedRuns, 0);
  }
}

// IsWritten is handed the function alone, without its source text, while BodyIsEmpty further down
// reads the source without calling anything.
TEST(WrittenProbeTest, OnlyAnEmptyBodyIsNotWritten) {
  EXPECT_FALSE(IsWritten(EmptySort));
  // A wrong method is written all the same, so that the checker tells what is wrong.
  for (SortFunction<ProgramElement> sort :
       {DropsTheLargest, SortsDescending, StopsOneShort, BubblesPastTheEnd}) {
    EXPECT_TRUE(IsWritten(sort));
  }
}

// ---------------------------------------------------------------------------------------
// Not written yet: an empty body in the method file, and nothing else.

struct BodyCase {
  const char* name;
  const char* source;
  // Three answers: true for an empty body, false for one with code in it, and nullopt when the
  // source has no function of that name. A missing function must not be taken for a written one.
  std::optional<bool> empty;
};

std::ostream& operator<<(std::ostream& out, const BodyCase& c) { return out << c.name; }

class BodyIsEmptyTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(BodyIsEmptyTest, ReadsTheFunctionOfThatName) {
  EXPECT_EQ(BodyIsEmpty(GetParam().source, "BubbleSort"), GetParam().empty);
}

// The cases fix what counts as code. Braces inside comments and strings do not open or close the
// body, a loop that does nothing still makes the body written, and ImprovedBubbleSort and
// BubbleSorted do not match the name BubbleSort.
INSTANTIATE_TEST_SUITE_P(
    Sources, BodyIsEmptyTest,
    ::testing::Values(
        BodyCase{"AsShipped",
                 "template <class Element>\nvoid BubbleSort([[maybe_unused]] Element Work[], "
                 "[[maybe_unused]] int ElementCount) {\n}\n",
                 true},
        BodyCase{"CommentsOnly", "void BubbleSort(int* w, int n) { // todo {\n /* } */ }", true},
        BodyCase{"LoopThatNeverRuns",
                 "void BubbleSort(int* w, int n) { for (int i = 2; i <= 2 && i > n; ++i) {} }",
                 false},
        BodyCase{"OtherFunctionsAroundIt",
                 "void ImprovedBubbleSort(int* w, int n) { w[1] = 0; }\n"
                 "// BubbleSort( in a comment\n"
                 "void BubbleSort(int* w, int n) {}\n"
                 "void BubbleSorted(int* w, int n) { w[1] = 0; }",
                 true},
        BodyCase{"BraceInAString", "void BubbleSort(int* w, int n) { puts(\"}\"); }", false},
        BodyCase{"Missing", "void InsertionSort(int* w, int n) {}", std::nullopt}),
    [](const ::testing::TestParamInfo<BodyCase>& tc) { return std::string(tc.param.name); });

// ---------------------------------------------------------------------------------------
// The report a student reads.

std::string Report(const ProgramMethods& methods, const CheckOptions& options, bool& allSort) {
  std::ostringstream out;
  // Methods skipped as not written do not make AllSort false, as the test of the shipped program
  // shows; a method that fails does.
  allSort = AllSort(ReportMethods(methods, options, out));
  return out.str();
}

TEST(CheckReportTest, TheProgramAsShippedHasNothingWrittenAndPasses) {
  // Starts as the opposite of the expected answer, here and in the next test, so the check cannot
  // pass on a value that was never set.
  bool allSort = false;
  const std::string source = ReadFile(SHIPPED_METHODS_FILE);
  // Stops the test at the real cause when the file cannot be read, before the report is compared.
  ASSERT_FALSE(source.empty());
  const std::string report =
      Report(sortbench::SortMethodsFor<ProgramElement>(), {source, 10, false}, allSort);
  EXPECT_TRUE(allSort);
  EXPECT_EQ(report,
            "Egyszerü cserés: not written yet (its function body is empty), skipped.\n"
            "Minimumkiválasztásos: not written yet (its function body is empty), skipped.\n"
            "Buborék: not written yet (its function body is empty), skipped.\n"
            "Javított buborék: not written yet (its function body is empty), skipped.\n"
            "Beillesztéses: not written yet (its function body is empty), skipped.\n");
}

TEST(CheckReportTest, OneFaultyMethodFailsTheCheckAndIsNamed) {
  auto methods = sortbench::reference::SortMethodsFor<ProgramElement>();
  // The index is the method's place in the table: 2 is Buborék and 4 is Beillesztéses, the names
  // the report is searched for below. The other three keep their reference sorts.
  methods[2].Sort = SortsDescending;
  methods[4].Sort = EmptySort;
  bool allSort = true;
  const std::string report = Report(methods, {"", 10, true}, allSort);
  EXPECT_FALSE(allSort);
  EXPECT_THAT(report, HasSubstr("Egyszerü cserés: sorts. 25 runs, every fill at 100, 101, "
                                "500, 999, 1000 elements.\n"));
  EXPECT_THAT(report, HasSubstr("Buborék: DOES NOT SORT. 20 of 25 runs went wrong; the "
                                "first:\n  filled \"Növekedôen\", 100 elements: it sorted "
                                "them in descending order"));
  // Written (the file is not read here) but sorting nothing: the loop never ran.
  EXPECT_THAT(report, HasSubstr("Beillesztéses: DOES NOT SORT. 15 of 25 runs went wrong"));
}

// The checker and the tools name the methods as the sort menu does, in its order.
TEST(MethodTableTest, NamesTheMethodsAsTheSortMenuDoes) {
  const auto methods = sortbench::SortMethodsFor<ProgramElement>();
  for (std::size_t i = 0; i < methods.size(); ++i) {
    // Reordering or renaming in just one of the two tables fails here, with the item counted from
    // 1 as in the message.
    EXPECT_EQ(methods[i].MenuText, sortbench::SortMenu.Items[i].Text) << "item " << i + 1;
  }
}

}  // namespace
}  // namespace sortcheck

// ---------------------------------------------------------------------------------------
// What a class's CSV holds: nothing a spreadsheet evaluates, nothing a terminal obeys.

namespace sortcheck {
namespace {

struct CsvCase {
  const char* name;
  std::string text;
  std::string cell;
};

std::ostream& operator<<(std::ostream& out, const CsvCase& c) { return out << c.name; }

class CsvFieldTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvFieldTest, QuotesShowsAndDisarms) {
  EXPECT_EQ(CsvField(GetParam().text), GetParam().cell);
}

// Quotes are doubled and the cell is wrapped in quotes. A leading =, +, - or @ gets an apostrophe
// so that a spreadsheet takes it as text. Control characters are written out visibly: a tab before
// =1 becomes a backslash and t, so the cell no longer begins with a formula sign and needs no
// apostrophe.
INSTANTIATE_TEST_SUITE_P(
    Cells, CsvFieldTest,
    ::testing::Values(CsvCase{"Plain", "anna", "\"anna\""},
                      CsvCase{"Quotes", "\"Növekedôen\", 100", "\"\"\"Növekedôen\"\", 100\""},
                      CsvCase{"Formula", "=2+3", "\"'=2+3\""}, CsvCase{"Plus", "+1", "\"'+1\""},
                      CsvCase{"Minus", "-1", "\"'-1\""}, CsvCase{"At", "@SUM(A1)", "\"'@SUM(A1)\""},
                      CsvCase{"Tab", "\t=1", "\"\\t=1\""}, CsvCase{"Newline", "a\nb", "\"a\\nb\""},
                      CsvCase{"Escape", "\x1b[2J", "\"\\x1b[2J\""}),
    [](const ::testing::TestParamInfo<CsvCase>& tc) { return std::string(tc.param.name); });

// The browser lab's judge: the returned array against what was given, with no process.
TEST(JudgeRunTest, JudgesTheArrayThatCameBack) {
  const WorkData guarded = Guarded({0, 3, 1, 2});
  WorkData sorted = guarded;
  // Sorts Work[1..3] alone; the end iterator is exclusive, so Work[0] and Work[4] stay as Guarded
  // set them.
  std::sort(sorted.begin() + 1, sorted.begin() + 4);
  EXPECT_EQ(JudgeRun(guarded, sorted), "");
  // Three slots are fewer than the guarded array has, so the length has to be judged before
  // elements are compared.
  EXPECT_EQ(JudgeRun(guarded, WorkData(3, 0)), "it sent something that is not its array");
  WorkData outside = sorted;
  // Work[1..3] remain sorted, which shows that a changed slot outside them is a fault by itself.
  outside[4] = 7;
  EXPECT_THAT(JudgeRun(guarded, outside), HasSubstr("it changed Work[4]"));
}

}  // namespace
}  // namespace sortcheck
