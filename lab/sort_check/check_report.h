// The checker's answer for all five methods, as a student reads it in a terminal.
#pragma once

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "lab/sort_check/method_check.h"
#include "sortbench/sort_function.h"

namespace sortcheck {

using ProgramMethods = std::array<sortbench::NamedSortMethod<sortbench::ProgramElement>, 5>;

struct CheckOptions {
  // The method file's text: a method whose body is empty there is not written yet.
  // Empty: every method counts as written.
  std::string_view source;
  double timeLimitSeconds = 10;
  // Each method in a child process of its own; off only for methods known to return.
  bool isolated = true;
};

// One paragraph per method, each flushed as it is written; the results in the methods'
// order. Methods of this process (tests, known sorts), each in a child process of its own
// unless `options.isolated` is off; defined in isolated_check.cpp.
std::array<MethodResult, 5> ReportMethods(const ProgramMethods& methods,
                                          const CheckOptions& options, std::ostream& out);

// The same for methods checked by `check` (given the method's index, 0..4): one that
// `source` (the preprocessed method file) shows with an empty body is not checked.
std::array<MethodResult, 5> ReportChecks(const std::function<MethodResult(std::size_t)>& check,
                                         std::string_view source, std::ostream& out);

// The paragraph of one method (UTF-8 `name`), ending in a line end; no I/O. This and
// ReportChecks, with method_check.h, test_data.h and method_source.h, are the verdict's
// logic without processes: the browser lab builds them for WebAssembly.
std::string MethodParagraph(const std::string& name, const MethodResult& result);

// A method that ran out of time after `seconds`, or crashed (`how`: "segmentation
// fault"), `on` the run it was on (" on \"Csökkenôen\", 100 elements", or empty): `result`
// with that verdict and its words. `printed`: what the method wrote, whose telling lines
// are quoted (Evidence). No I/O, like MethodParagraph.
MethodResult DidNotFinish(MethodResult result, double seconds, const std::string& on);
MethodResult Crashed(MethodResult result, const std::string& how, const std::string& on,
                     const std::string& printed);

// What a method printed, with every control character and escape sequence shown, not
// sent: the lines of it that say why a method crashed, or its last few.
std::string Evidence(const std::string& printed);

// Whether no written method fails.
bool AllSort(const std::array<MethodResult, 5>& results);

}  // namespace sortcheck
