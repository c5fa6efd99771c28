#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "reference_sorts.h"
#include "sortbench/sort_menu.h"
#include "tools/sort_check/check_report.h"
#include "tools/sort_check/method_check.h"
#include "tools/sort_check/written_probe.h"

namespace sortcheck {
namespace {

using sortbench::SortFunction;
using ::testing::HasSubstr;

// ---------------------------------------------------------------------------------------
// Sorts with the mistakes students make.

void EmptySort(ProgramElement[], int) {}

// Sorts, then copies the next-to-last over the last: the largest number is lost.
void DropsTheLargest(ProgramElement Work[], int ElementCount) {
  sortbench::reference::InsertionSort(Work, ElementCount);
  Work[ElementCount] = Work[ElementCount - 1];
}

void SortsDescending(ProgramElement Work[], int ElementCount) {
  sortbench::reference::InsertionSort(Work, ElementCount);
  std::reverse(Work + 1, Work + ElementCount + 1);
}

void StopsOneShort(ProgramElement Work[], int ElementCount) {
  sortbench::reference::InsertionSort(Work, ElementCount - 1);
}

// A bubble sort whose passes go one element too far: its last comparison of every pass
// is with Work[ElementCount + 1].
void BubblesPastTheEnd(ProgramElement Work[], int ElementCount) {
  for (int last = ElementCount; last >= 2; --last) {
    for (int j = 1; j <= last; ++j) {
      if (Work[j + 1] < Work[j]) std::swap(Work[j], Work[j + 1]);
    }
  }
}

// ---------------------------------------------------------------------------------------
// One run, word for word.

struct RunCase {
  const char* name;
  SortFunction<ProgramElement> sort;
  WorkData data;  // Work[0..n]
  std::string fault;
};

std::ostream& operator<<(std::ostream& out, const RunCase& c) { return out << c.name; }

class CheckRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(CheckRunTest, SaysWhatWentWrong) {
  const RunCase& c = GetParam();
  EXPECT_EQ(CheckRun(c.sort, c.data), c.fault);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CheckRunTest,
    ::testing::Values(
        RunCase{"Correct", sortbench::reference::InsertionSort<ProgramElement>, {0, 3, 1, 2}, ""},
        RunCase{"DropsAnElement", DropsTheLargest, {0, 3, 1, 2},
                "the numbers are not the ones it was given: 2 was there once before sorting "
                "and twice after"},
        RunCase{"Descending", SortsDescending, {0, 1, 3, 2},
                "not in ascending order from Work[2] on: Work[2] = 2 is smaller than "
                "Work[1] = 3 before it"},
        RunCase{"StopsOneShort", StopsOneShort, {0, 3, 2, 1},
                "not in ascending order from Work[3] on: Work[3] = 1 is smaller than "
                "Work[2] = 3 before it"},
        // The smallest number stands just past the end, so the last pass drags it in.
        RunCase{"WritesPastTheEnd", BubblesPastTheEnd, {0, 3, 1, 2},
                "it changed Work[4] from -32768 to 3, which lies outside Work[1..3]"}),
    [](const ::testing::TestParamInfo<RunCase>& tc) { return std::string(tc.param.name); });

// ---------------------------------------------------------------------------------------
// Whole methods: every fill at every checked size.

struct FaultyMethodCase {
  const char* name;
  SortFunction<ProgramElement> sort;
  std::string firstFailure;  // how the first failed run begins
};

std::ostream& operator<<(std::ostream& out, const FaultyMethodCase& c) { return out << c.name; }

class FaultyMethodTest : public ::testing::TestWithParam<FaultyMethodCase> {};

TEST_P(FaultyMethodTest, FailsNamingTheFillTheSizeAndTheFault) {
  const FaultyMethodCase& c = GetParam();
  const MethodResult result = CheckMethod(c.sort);
  EXPECT_EQ(result.verdict, Verdict::kFails);
  EXPECT_EQ(result.runs, 25);
  EXPECT_GT(result.failedRuns, 0);
  EXPECT_EQ(result.firstFailure.substr(0, c.firstFailure.size()), c.firstFailure)
      << result.firstFailure;
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, FaultyMethodTest,
    ::testing::Values(
        // At 100 and 101 elements the ascending data end in two equal numbers: losing
        // one of them loses nothing.
        FaultyMethodCase{"DropsAnElement", DropsTheLargest,
                         "filled \"Növekedôen\", 500 elements: the numbers are not the ones "
                         "it was given: "},
        FaultyMethodCase{"Descending", SortsDescending,
                         "filled \"Növekedôen\", 100 elements: not in ascending order from "
                         "Work["},
        // Ascending data are already in order without the last element's help.
        FaultyMethodCase{"StopsOneShort", StopsOneShort,
                         "filled \"Csökkenôen\", 100 elements: not in ascending order from "
                         "Work[100] on: "},
        FaultyMethodCase{"WritesPastTheEnd", BubblesPastTheEnd,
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

TEST(WrittenProbeTest, OnlyAnEmptyBodyIsNotWritten) {
  EXPECT_FALSE(IsWritten(EmptySort));
  EXPECT_EQ(CheckMethod(EmptySort).verdict, Verdict::kNotWrittenYet);
  EXPECT_EQ(CheckMethod(EmptySort).runs, 0);
  // A wrong method is written all the same, so that the checker tells what is wrong.
  for (SortFunction<ProgramElement> sort :
       {DropsTheLargest, SortsDescending, StopsOneShort, BubblesPastTheEnd}) {
    EXPECT_TRUE(IsWritten(sort));
  }
}

// ---------------------------------------------------------------------------------------
// The report a student reads.

std::string Report(const ProgramMethods& methods, bool& allSort) {
  std::ostringstream out;
  allSort = ReportMethods(methods, out);
  return out.str();
}

TEST(CheckReportTest, TheProgramAsShippedHasNothingWrittenAndPasses) {
  bool allSort = false;
  const std::string report = Report(sortbench::SortMethodsFor<ProgramElement>(), allSort);
  EXPECT_TRUE(allSort);
  EXPECT_EQ(report,
            "Egyszerü cserés: not written yet (its function leaves the numbers as they are), "
            "skipped.\n"
            "Minimumkiválasztásos: not written yet (its function leaves the numbers as they "
            "are), skipped.\n"
            "Buborék: not written yet (its function leaves the numbers as they are), skipped.\n"
            "Javított buborék: not written yet (its function leaves the numbers as they are), "
            "skipped.\n"
            "Beillesztéses: not written yet (its function leaves the numbers as they are), "
            "skipped.\n");
}

TEST(CheckReportTest, OneFaultyMethodFailsTheCheckAndIsNamed) {
  auto methods = sortbench::reference::SortMethodsFor<ProgramElement>();
  methods[2].Sort = SortsDescending;
  methods[4].Sort = EmptySort;
  bool allSort = true;
  const std::string report = Report(methods, allSort);
  EXPECT_FALSE(allSort);
  EXPECT_THAT(report, HasSubstr("Egyszerü cserés: sorts. 25 runs, every fill at 100, 101, "
                                "500, 999, 1000 elements.\n"));
  EXPECT_THAT(report, HasSubstr("Buborék: DOES NOT SORT. 20 of 25 runs went wrong; the "
                                "first:\n  filled \"Növekedôen\", 100 elements: not in "
                                "ascending order from Work["));
  EXPECT_THAT(report, HasSubstr("Beillesztéses: not written yet"));
}

// The checker and the tools name the methods as the sort menu does, in its order.
TEST(MethodTableTest, NamesTheMethodsAsTheSortMenuDoes) {
  const auto methods = sortbench::SortMethodsFor<ProgramElement>();
  for (std::size_t i = 0; i < methods.size(); ++i) {
    EXPECT_EQ(methods[i].MenuText, sortbench::SortMenu.Items[i].Text) << "item " << i + 1;
  }
}

}  // namespace
}  // namespace sortcheck
