// A class at once: each student's copy of the method file built into a runner program of
// its own and checked through it, students side by side up to the machine's cores, then
// one table of every student and method, and the same as CSV.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/sort_check/check_report.h"
#include "tools/sort_check/compile_sandbox.h"

namespace sortcheck {

struct ClassSettings {
  double runSeconds = 10;      // one run of a method
  double budgetSeconds = 300;  // all the runs of one student
  std::uint32_t seed = 1;      // of the data, drawn afresh for each class check
  int jobs = 1;                // students checked side by side
  CompileLimits compile;
};

struct StudentResult {
  std::string student;  // the file's name without its folder and extension, shown safely
  std::string file;     // the path as given, shown safely
  // Empty when the file was built; else why not: "does not compile", "is a folder", ...
  std::string problem;
  std::array<MethodResult, 5> methods{};
};

// Builds `file` and checks its methods; its report (a paragraph a student) in `report`.
StudentResult CheckStudent(const std::string& file, const ClassSettings& settings,
                           std::string& report);

// Every file, `settings.jobs` at a time; each student's report goes to `out` in the
// files' order as soon as it and those before it are done.
std::vector<StudentResult> CheckClass(const std::vector<std::string>& files,
                                      const ClassSettings& settings, std::ostream& out);

// Where two students' files have the same name, each is shown by its path instead.
void NameApart(std::vector<StudentResult>& results);

void PrintClassTable(const std::vector<StudentResult>& results, std::ostream& out);
void WriteClassCsv(const std::vector<StudentResult>& results, std::ostream& out);

// One CSV cell: quoted, control characters shown, and one that a spreadsheet would take
// for a formula (= + - @ first) made text with a leading apostrophe.
std::string CsvField(const std::string& text);

// Whether no student has a written method that fails (or a file that was not built).
bool ClassSorts(const std::vector<StudentResult>& results);

}  // namespace sortcheck
