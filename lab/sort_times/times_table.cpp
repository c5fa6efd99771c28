/*
 * Builds the times table in two halves. Measuring runs each method on every fill and size, once
 * for counts and repeatedly for the median; printing then lays the rows out in fixed columns.
 * Texts stay in code page 437 until they are padded, and only then become UTF-8.
 */
#include "lab/sort_times/times_table.h"

#include <iomanip>
#include <string>

#include "console/cp437.h"
#include "lab/sort_check/written_probe.h"
#include "lab/sort_times/operation_counts.h"
#include "lab/sort_times/run_timer.h"

namespace sorttimes {
namespace {

// Padded while still one byte a character, so the columns line up in UTF-8 too.
std::string Column(std::string_view cp437, std::size_t width) {
  std::string padded(cp437);
  // The larger of the two sizes keeps a long text whole, where a plain resize would cut it.
  // "Buborék" has 7 bytes here and gets 15 spaces to fill 22.
  padded.resize(std::max(width, padded.size()), ' ');
  return console::Cp437ToUtf8(padded);
}

}  // namespace

void PrintTimesHeader(int repeats, std::ostream& out) {
  out << "Median time of " << repeats
      << " runs; comparisons and element moves of one run (a swap is 3 moves).\n"
      << "The data come from the fill menu's generators with fixed seeds.\n\n"
      << Column("Method", 22) << Column("Fill", 18) << std::setw(5) << "n"
      << "  " << std::setw(10) << "median"
      << "  " << std::setw(12) << "comparisons"
      << "  " << std::setw(10) << "moves"
      << "\n"
      << Column("", 47) << std::string(8, ' ') << "µs\n";
}

std::vector<TableRow> MeasureMethod(const MethodToMeasure& method, int repeats) {
  std::vector<TableRow> rows;
  const auto fills = sortbench::FillPatterns();
  for (int f = 0; f < static_cast<int>(fills.size()); ++f) {
    for (const int n : kTableSizes) {
      // The seed depends on fill and size but not on the method, so the methods are compared on
      // the same data.
      const sortcheck::WorkData data = sortcheck::FillData(f, n, sortcheck::DataSeed(f, n));
      rows.push_back({method.MenuText, fills[f].MenuText, n,
                      MedianMicros(method.Sort, data, repeats),
                      CountRun(method.CountedSort, data)});
    }
  }
  return rows;
}

void PrintRows(const std::vector<TableRow>& rows, std::ostream& out) {
  std::string_view previous;
  for (const TableRow& row : rows) {
    // The previous method is remembered within one call only, so a caller that prints row by row
    // must put the blank line between methods itself.
    if (!previous.empty() && row.method != previous) out << "\n";
    previous = row.method;
    out << Column(row.method, 22) << Column(row.fill, 18) << std::setw(5) << row.n << "  "
        << std::setw(10) << std::fixed << std::setprecision(1) << row.medianMicros << "  "
        << std::setw(12) << row.counts.comparisons << "  " << std::setw(10) << row.counts.moves
        << "\n";
  }
}

void PrintTimesTable(const std::array<MethodToMeasure, 5>& methods, int repeats,
                     std::ostream& out) {
  // Everything is measured before the header goes out, so that with no written method the hint
  // below is the only output.
  std::vector<TableRow> rows;
  std::string notWritten;
  for (const MethodToMeasure& method : methods) {
    if (!sortcheck::IsWritten(method.Sort)) {
      notWritten += (notWritten.empty() ? "" : ", ") + console::Cp437ToUtf8(method.MenuText);
      continue;
    }
    const std::vector<TableRow> measured = MeasureMethod(method, repeats);
    rows.insert(rows.end(), measured.begin(), measured.end());
  }
  if (rows.empty()) {
    out << "No method is written yet: write one in sortbench/sort_methods.h.\n";
    return;
  }
  PrintTimesHeader(repeats, out);
  PrintRows(rows, out);
  if (!notWritten.empty()) out << "\nNot written yet: " << notWritten << ".\n";
}

}  // namespace sorttimes
