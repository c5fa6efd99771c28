// A class's results, student by student: the table the checker prints and the same as CSV.
// No I/O of its own and no processes: the browser lab builds it for WebAssembly too.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "lab/sort_check/method_check.h"

namespace sortcheck {

struct StudentResult {
  std::string student;  // the file's name without its folder and extension, shown safely
  std::string file;     // the path as given, shown safely
  // Empty when the file was built; else why not: "does not compile", "is a folder", ...
  std::string problem;
  std::array<MethodResult, 5> methods{};
};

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
