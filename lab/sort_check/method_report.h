// The words of the checker's answers, wherever the method ran: a child process on the
// terminal or a Worker in the lab's web page. The page builds this file too, so both say
// the same.
#pragma once

#include <optional>
#include <string>

#include "lab/sort_check/method_check.h"

namespace sortcheck {

// The paragraph of one method's result, as the checker prints it (`name` in UTF-8).
std::string MethodReport(const std::string& name, const MethodResult& result);

// A method that ran out of time, or crashed (`how`: "segmentation fault"), on the run
// `current` of CheckCases() (nullopt: before the first run began). `printed` is what the
// method wrote, whose telling lines are quoted.
MethodResult DidNotFinish(double timeLimitSeconds, std::optional<int> current);
MethodResult Crashed(const std::string& how, std::optional<int> current,
                     const std::string& printed);

}  // namespace sortcheck
