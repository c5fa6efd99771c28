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
  emscripten::function("bodyIsEmpty", &BodyIsEmpty);
}
