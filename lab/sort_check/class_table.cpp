/*
 * Turns finished student results into a padded text table, CSV rows and one overall yes or no.
 * Both outputs take their verdict wording from the same helper, so table and CSV agree. Widths are
 * counted in characters, in one pass over the results before anything is printed. Nothing is kept
 * between calls, and only the step that tells same-named students apart changes the results, so it
 * has to run before printing to have an effect.
 */
#include "lab/sort_check/class_table.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "console/visible_text.h"
#include "lab/sort_check/check_report.h"

namespace sortcheck {
namespace {

std::string VerdictWord(const StudentResult& student, const MethodResult& result) {
  // A build problem outranks the verdicts, so a student whose file was not built shows the same
  // problem under each method.
  if (!student.problem.empty()) return student.problem;
  switch (result.verdict) {
    case Verdict::kNotWrittenYet:
      return "not written";
    case Verdict::kSorts:
      return "sorts";
    case Verdict::kFails:
      return "wrong";
    case Verdict::kDidNotFinish:
      return "did not finish";
    case Verdict::kCrashed:
      return "crashed";
    case Verdict::kRefused:
      return result.tried;
    case Verdict::kNotItsArray:
      return "not its array";
  }
  return "";
}

// The run a failure happened on: `"Csökkenôen", 100 elements`.
std::string FirstCase(const MethodResult& result) {
  // Without a quote, `open` is npos and the second search, starting there, finds nothing either.
  const auto open = result.firstFailure.find('"');
  const auto close = result.firstFailure.find(" elements", open);
  if (open == std::string::npos || close == std::string::npos) return {};
  // The 9 is the length of " elements": in `on "A", 100 elements`, open is 3 and close 11, so 17
  // characters are kept.
  return result.firstFailure.substr(open, close + 9 - open);
}

// Padded by characters, not bytes: the names are UTF-8.
std::string Padded(const std::string& text, std::size_t width) {
  std::size_t characters = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: ô is C3 B4, two bytes but one
  // character.
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  // Text that fills or exceeds the width still gets one space, so neighbouring cells never touch.
  return text + std::string(width > characters ? width - characters : 1, ' ');
}

std::size_t Characters(const std::string& text) {
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return characters;
}

}  // namespace

void NameApart(std::vector<StudentResult>& results) {
  std::map<std::string, int> uses;
  // Counting ends before any renaming, so all who share a name get their path, the first one
  // included.
  for (const StudentResult& s : results) ++uses[s.student];
  for (StudentResult& s : results) {
    if (uses[s.student] > 1) s.student = s.file;
  }
}

void PrintClassTable(const std::vector<StudentResult>& results, std::ostream& out) {
  std::size_t width = 8;
  std::array<std::size_t, 5> columns{};
  columns.fill(22);
  for (const StudentResult& s : results) {
    width = std::max(width, Characters(s.student) + 2);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      columns[i] = std::max(columns[i], Characters(VerdictWord(s, s.methods[i])) + 2);
    }
  }
  out << Padded("Student", width);
  for (std::size_t i = 0; i < columns.size(); ++i) out << Padded(kMethodNames[i], columns[i]);
  out << "\n";
  for (const StudentResult& s : results) {
    out << Padded(s.student, width);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      out << Padded(VerdictWord(s, s.methods[i]), columns[i]);
    }
    out << "\n";
  }
  out.flush();
}

std::string CsvField(const std::string& text) {
  // Made visible first, so the check below looks at the first character that is really written.
  std::string shown = console::VisibleText(text);
  // OWASP's advice on CSV injection: a cell a spreadsheet would evaluate starts with '.
  if (!shown.empty() && std::string_view("=+-@").find(shown[0]) != std::string_view::npos) {
    shown.insert(0, "'");
  }
  std::string quoted = "\"";
  // A quote inside a quoted cell is doubled: `"A", 100` is written as `"""A"", 100"`.
  for (const char c : shown) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

void WriteClassCsv(const std::vector<StudentResult>& results, std::ostream& out) {
  out << "student,method,verdict,first case,detail\n";
  for (const StudentResult& s : results) {
    for (std::size_t i = 0; i < s.methods.size(); ++i) {
      const MethodResult& m = s.methods[i];
      // An unbuilt file still gets a row per method, with the problem as verdict and the last two
      // cells empty.
      const bool built = s.problem.empty();
      out << CsvField(s.student) << "," << CsvField(kMethodNames[i]) << ","
          << CsvField(VerdictWord(s, m)) << "," << CsvField(built ? FirstCase(m) : "") << ","
          << CsvField(built ? m.firstFailure : "") << "\n";
    }
  }
}

bool ClassSorts(const std::vector<StudentResult>& results) {
  // An empty class gives true; a build problem gives false whatever the methods hold.
  return std::all_of(results.begin(), results.end(), [](const StudentResult& s) {
    return s.problem.empty() && AllSort(s.methods);
  });
}

}  // namespace sortcheck
