#include "lab/sort_check/class_table.h"

#include <algorithm>

namespace sortcheck {
namespace {

constexpr std::array<const char*, 5> kShortNames{"Egyszerü cserés", "Minimumkiválasztásos",
                                                 "Buborék", "Javított buborék", "Beillesztéses"};

const char* VerdictWord(const StudentResult& student, const MethodResult& result) {
  if (!student.compiled) return "does not compile";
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
  }
  return "";
}

// The run a failure happened on: `"Csökkenôen", 100 elements`.
std::string FirstCase(const MethodResult& result) {
  const auto open = result.firstFailure.find('"');
  const auto close = result.firstFailure.find(" elements", open);
  if (open == std::string::npos || close == std::string::npos) return {};
  return result.firstFailure.substr(open, close + 9 - open);
}

std::string CsvField(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Padded by characters, not bytes: the names are UTF-8.
std::string Padded(const std::string& text, std::size_t width) {
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return text + std::string(width > characters ? width - characters : 1, ' ');
}

}  // namespace

void PrintClassTable(const std::vector<StudentResult>& results, std::ostream& out) {
  std::size_t width = 8;
  for (const StudentResult& s : results) width = std::max(width, s.student.size() + 2);
  out << Padded("Student", width);
  for (const char* name : kShortNames) out << Padded(name, 22);
  out << "\n";
  for (const StudentResult& s : results) {
    out << Padded(s.student, width);
    for (const MethodResult& m : s.methods) out << Padded(VerdictWord(s, m), 22);
    out << "\n";
  }
  out.flush();
}

void WriteClassCsv(const std::vector<StudentResult>& results, std::ostream& out) {
  out << "student,method,verdict,first case,detail\n";
  for (const StudentResult& s : results) {
    for (std::size_t i = 0; i < s.methods.size(); ++i) {
      const MethodResult& m = s.methods[i];
      out << CsvField(s.student) << "," << CsvField(kShortNames[i]) << ","
          << CsvField(VerdictWord(s, m)) << "," << CsvField(s.compiled ? FirstCase(m) : "") << ","
          << CsvField(s.compiled ? m.firstFailure : "") << "\n";
    }
  }
}

}  // namespace sortcheck
