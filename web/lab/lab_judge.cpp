// The lab page's trusted checker: the terminal checker's own code, compiled to WebAssembly
// for the page. A student's method runs in a Worker of its own, which only sorts; this side
// makes each run's input and judges the array the Worker hands back, so a method can only
// sort, never speak for itself.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <sstream>
#include <string>
#include <vector>

#include "lab/sort_check/check_report.h"
#include "lab/sort_check/class_table.h"
#include "lab/sort_check/method_check.h"
#include "lab/sort_check/method_source.h"
#include "lab/sort_times/growth_output.h"
#include "lab/sort_times/operation_counts.h"

namespace {

using emscripten::val;
using sortcheck::MethodResult;
using sortcheck::Verdict;

// One method's check, run by run: input(k) is what the Worker sorts, judge(k, after) reads
// what it gave back.
class MethodJudge {
 public:
  static int CaseCount() { return static_cast<int>(sortcheck::CheckCases().size()); }

  val Input(int k) {
    guarded_ = sortcheck::Guarded(sortcheck::CaseData(Case(k)));
    return val::global("Int16Array")
        .new_(emscripten::typed_memory_view(guarded_.size(), guarded_.data()));
  }

  // The n of run k: the method sorts Work[1..n] of input(k).
  static int Count(int k) { return Case(k).n; }

  // `after`: an Int16Array as long as the input.
  void Judge(int k, const val& after) {
    const auto got = emscripten::convertJSArrayToNumberVector<sortcheck::ProgramElement>(after);
    ++result_.runs;
    const std::string fault = got.size() == guarded_.size()
                                  ? sortcheck::JudgeRun(guarded_, got)
                                  : "it gave back " + std::to_string(got.size()) + " elements";
    if (fault.empty()) return;
    if (result_.failedRuns++ == 0) {
      result_.firstFailure = "filled " + sortcheck::CaseText(Case(k)) + ": " + fault;
    }
  }

  void Done() { result_.verdict = result_.failedRuns == 0 ? Verdict::kSorts : Verdict::kFails; }
  void DidNotFinish(double seconds, int k) {
    result_ = sortcheck::DidNotFinish(result_, seconds, On(k));
  }
  void Crashed(const std::string& how, int k, const std::string& printed) {
    result_ = sortcheck::Crashed(result_, how, On(k), printed);
  }

  std::string Report(const std::string& name) const {
    return sortcheck::MethodParagraph(name, result_);
  }
  int VerdictCode() const { return static_cast<int>(result_.verdict); }
  const MethodResult& result() const { return result_; }
  const std::string& firstFailure() const { return result_.firstFailure; }

 private:
  static sortcheck::CheckCase Case(int k) {
    return sortcheck::CheckCases()[static_cast<std::size_t>(k)];
  }
  // The run a method was on when it ended (k < 0: before the first began).
  static std::string On(int k) { return k >= 0 ? " on " + sortcheck::CaseText(Case(k)) : ""; }

  sortcheck::WorkData guarded_;
  MethodResult result_;
};

// -1: no such function in the file; 1: its body is empty (not written yet); 0: written.
int BodyIsEmpty(const std::string& source, const std::string& function) {
  const auto empty = sortcheck::BodyIsEmpty(source, function);
  return empty ? (*empty ? 1 : 0) : -1;
}

// A class's results, student by student, as the terminal's class mode tables them.
class ClassResults {
 public:
  void AddStudent(const std::string& name, bool compiled) {
    results_.push_back({name, name, compiled ? "" : "does not compile", {}});
  }
  // Method `i` of the student added last.
  void SetMethod(int i, const MethodJudge& judge) {
    results_.back().methods[static_cast<std::size_t>(i)] = judge.result();
  }
  std::string Table() {
    sortcheck::NameApart(results_);
    std::ostringstream out;
    sortcheck::PrintClassTable(results_, out);
    return out.str();
  }
  std::string Csv() const {
    std::ostringstream out;
    sortcheck::WriteClassCsv(results_, out);
    return out.str();
  }

 private:
  std::vector<sortcheck::StudentResult> results_;
};

// The growth series as sort_growth takes it: the students' methods measured in their
// Workers, which report their own counts and times (as the terminal's runner does), and
// the reference methods measured here, the project's own code; rows, CSV and charts from
// the terminal's own code.
class Growth {
 public:
  // A student's checked method `i` (0..4) goes into the series, or the line why not.
  std::string AddStudent(int i, const MethodJudge& judge) {
    const std::string name = sortcheck::kMethodNames[static_cast<std::size_t>(i)];
    const Verdict verdict = judge.result().verdict;
    if (verdict != Verdict::kSorts && verdict != Verdict::kFails) {
      return sorttimes::LeftOutLine(name, judge.firstFailure());
    }
    sorttimes::SeriesMethod method{name, nullptr, nullptr, false,
                                   verdict == Verdict::kFails ? "DOES NOT SORT" : ""};
    method.runnerMethod = i;
    methods_.push_back(method);
    return {};
  }
  void AddReferences() {
    for (auto& reference : sorttimes::ReferenceMethods()) methods_.push_back(reference);
  }
  int MethodCount() const { return static_cast<int>(methods_.size()); }
  // The Worker's method of series method `m`; -1 for a reference method.
  int RunnerMethod(int m) const { return Method(m).runnerMethod; }

  static val Sizes() {
    val sizes = val::array();
    for (const int n : sorttimes::kSeriesSizes) sizes.call<void>("push", n);
    return sizes;
  }
  static int FillCount() { return static_cast<int>(sortbench::FillPatterns().size()); }
  static std::string Header() {
    std::ostringstream out;
    sorttimes::PrintSeriesHeader(out);
    return out.str();
  }

  std::string What(int m, int f, int n) const {
    return sorttimes::MeasuringWhat(sorttimes::RowFor(Method(m), f, n));
  }
  // The series' data for fill `f` at `n`: Work[0..n].
  val Data(int f, int n) {
    data_ = sortcheck::FillData(f, n, sortcheck::DataSeed(f, n));
    return val::global("Int16Array")
        .new_(emscripten::typed_memory_view(data_.size(), data_.data()));
  }

  // A student's row, with the figures its Worker reported; its line of the table.
  std::string AddMeasured(int m, int f, int n, double comparisons, double moves,
                          const val& micros) {
    sorttimes::SeriesRow row = sorttimes::RowFor(Method(m), f, n);
    row.counts = {static_cast<std::int64_t>(comparisons), static_cast<std::int64_t>(moves)};
    row.micros = sorttimes::TimesOf(emscripten::convertJSArrayToNumberVector<double>(micros));
    return Add(row);
  }
  // A reference method's row, measured here.
  std::string MeasureReference(int m, int f, int n, int repeats) {
    const sorttimes::SeriesMethod& method = Method(m);
    sorttimes::SeriesRow row = sorttimes::RowFor(method, f, n);
    const sortcheck::WorkData data = sortcheck::FillData(f, n, sortcheck::DataSeed(f, n));
    row.counts = sorttimes::CountRun(method.CountedSort, data);
    const bool large = row.counts.comparisons > 10'000'000;
    row.micros = sorttimes::MeasureTimes(method.Sort, data, large ? std::min(repeats, 5) : repeats);
    return Add(row);
  }
  std::string LeftOutFrom(int m, int f, int n, const std::string& why) const {
    return sorttimes::LeftOutFromLine(Method(m).name, sorttimes::RowFor(Method(m), f, n).fill, n,
                                      why);
  }

  std::string Csv() const {
    std::ostringstream out;
    sorttimes::WriteSeriesCsv(rows_, out);
    return out.str();
  }
  std::string Chart(int f) const { return sorttimes::SeriesChart(rows_, f, true); }

 private:
  const sorttimes::SeriesMethod& Method(int m) const {
    return methods_.at(static_cast<std::size_t>(m));
  }
  std::string Add(const sorttimes::SeriesRow& row) {
    std::ostringstream out;
    sorttimes::PrintSeriesRow(row, rows_.empty() ? nullptr : &rows_.back(), out);
    rows_.push_back(row);
    return out.str();
  }

  std::vector<sorttimes::SeriesMethod> methods_;
  std::vector<sorttimes::SeriesRow> rows_;
  sortcheck::WorkData data_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(lab_judge) {
  emscripten::class_<MethodJudge>("MethodJudge")
      .constructor<>()
      .class_function("caseCount", &MethodJudge::CaseCount)
      .class_function("count", &MethodJudge::Count)
      .function("input", &MethodJudge::Input)
      .function("judge", &MethodJudge::Judge)
      .function("done", &MethodJudge::Done)
      .function("didNotFinish", &MethodJudge::DidNotFinish)
      .function("crashed", &MethodJudge::Crashed)
      .function("report", &MethodJudge::Report)
      .function("verdict", &MethodJudge::VerdictCode);
  emscripten::class_<ClassResults>("ClassResults")
      .constructor<>()
      .function("addStudent", &ClassResults::AddStudent)
      .function("setMethod", &ClassResults::SetMethod)
      .function("table", &ClassResults::Table)
      .function("csv", &ClassResults::Csv);
  emscripten::class_<Growth>("Growth")
      .constructor<>()
      .class_function("sizes", &Growth::Sizes)
      .class_function("fillCount", &Growth::FillCount)
      .class_function("header", &Growth::Header)
      .function("addStudent", &Growth::AddStudent)
      .function("addReferences", &Growth::AddReferences)
      .function("methodCount", &Growth::MethodCount)
      .function("runnerMethod", &Growth::RunnerMethod)
      .function("what", &Growth::What)
      .function("data", &Growth::Data)
      .function("addMeasured", &Growth::AddMeasured)
      .function("measureReference", &Growth::MeasureReference)
      .function("leftOutFrom", &Growth::LeftOutFrom)
      .function("csv", &Growth::Csv)
      .function("chart", &Growth::Chart);
  emscripten::function("bodyIsEmpty", &BodyIsEmpty);
}
