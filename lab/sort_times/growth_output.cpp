/*
 * Turns measured series rows into text: an aligned table, a CSV and an SVG chart of one fill. The
 * table can be written whole or row by row, and PrintSeries goes through the same two functions as
 * the piecemeal way, so both look alike. The chart code regroups the rows by method first, because
 * each method becomes one line in each panel. Nothing is measured here and the rows are only read.
 */
#include "lab/sort_times/growth_output.h"

#include <cstdio>
#include <map>

#include "lab/charts/svg_chart.h"

namespace sorttimes {
namespace {

// Padded by characters, not bytes: the names are UTF-8.
std::string Padded(const std::string& text, std::size_t width) {
  std::size_t characters = 0;
  // UTF-8 continuation bytes have 10 as their top two bits and are skipped, so "ű" counts as one
  // character though it takes two bytes.
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  // A text that fills the column or overruns it still gets one space, which keeps it apart from
  // the next column.
  return text + std::string(width > characters ? width - characters : 1, ' ');
}

std::string Micros(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// A text of `width` bytes or more comes back whole, with no space before it.
std::string Right(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// Quotes inside are doubled, so a"b becomes "a""b" and a comma in a name does not split the field.
std::string CsvField(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

void PrintSeriesHeader(std::ostream& out) {
  out << Padded("Method", 22) << Padded("Fill", 18) << Right("n", 6) << Right("comparisons", 13)
      << Right("theory", 11) << Right("moves", 11) << Right("median µs", 12)
      << Right("middle half µs", 21) << "\n";
}

void PrintSeriesRow(const SeriesRow& row, const SeriesRow* previous, std::ostream& out) {
  // Compares neighbours only, so the rows must come grouped by fill and method for the blank lines
  // to fall between groups.
  if (previous != nullptr && (previous->fill != row.fill || previous->method != row.method)) {
    out << "\n";
  }
  out << Padded(row.method, 22) << Padded(row.fill, 18) << Right(std::to_string(row.n), 6)
      << Right(std::to_string(row.counts.comparisons), 13)
      << Right(row.theoryComparisons ? std::to_string(*row.theoryComparisons) : "-", 11)
      << Right(std::to_string(row.counts.moves), 11) << Right(Micros(row.micros.median), 12)
      << Right(Micros(row.micros.low) + " .. " + Micros(row.micros.high), 21);
  if (!row.checkMark.empty()) out << "  " << row.checkMark;
  out << "\n";
}

void PrintSeries(const std::vector<SeriesRow>& rows, std::ostream& out) {
  PrintSeriesHeader(out);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    PrintSeriesRow(rows[i], i == 0 ? nullptr : &rows[i - 1], out);
  }
}

std::string LeftOutLine(const std::string& method, const std::string& why) {
  return method + ": left out, it " + why + "\n";
}

std::string LeftOutFromLine(const std::string& method, const std::string& fill, int n,
                            const std::string& why) {
  return method + ": left out from \"" + fill + "\", n = " + std::to_string(n) + " on, it " + why +
         "\n";
}

std::string MeasuringWhat(const SeriesRow& row) {
  return row.method + ", \"" + row.fill + "\", n = " + std::to_string(row.n);
}

void WriteSeriesCsv(const std::vector<SeriesRow>& rows, std::ostream& out) {
  // These headings must stay in the order in which the loop below writes its fields.
  out << "method,reference,fill,n,comparisons,theory comparisons,moves,median us,"
         "25th percentile us,75th percentile us,check\n";
  for (const SeriesRow& row : rows) {
    // A missing theory count is left as an empty field here, not the "-" of the terminal table,
    // and an empty check mark is written as "sorts".
    out << CsvField(row.method) << "," << (row.reference ? "yes" : "no") << ","
        << CsvField(row.fill) << "," << row.n << "," << row.counts.comparisons << ","
        << (row.theoryComparisons ? std::to_string(*row.theoryComparisons) : "") << ","
        << row.counts.moves << "," << Micros(row.micros.median) << "," << Micros(row.micros.low)
        << "," << Micros(row.micros.high) << ","
        << CsvField(row.checkMark.empty() ? "sorts" : row.checkMark) << "\n";
  }
}

std::string SeriesChart(const std::vector<SeriesRow>& rows, int fillIndex, bool withTimes) {
  // The map sorts its keys by name, so this list keeps the methods in the order in which the rows
  // first bring them.
  std::vector<std::string> order;
  std::map<std::string, std::array<screen_svg::ChartSeries, 3>> lines;
  std::string fill;
  for (const SeriesRow& row : rows) {
    if (row.fillIndex != fillIndex) continue;
    fill = row.fill;
    // An entry already there is left alone, so a line's name and dashes come from the method's
    // first row of this fill.
    auto [at, fresh] = lines.try_emplace(row.method);
    if (fresh) {
      order.push_back(row.method);
      for (auto& line : at->second) {
        line.name = row.method + (row.checkMark.empty() ? "" : " (" + row.checkMark + ")");
        line.dashed = row.reference;
      }
    }
    const double n = row.n;
    at->second[0].points.emplace_back(n, static_cast<double>(row.counts.comparisons));
    at->second[1].points.emplace_back(n, static_cast<double>(row.counts.moves));
    at->second[2].points.emplace_back(n, row.micros.median);
  }
  std::vector<screen_svg::ChartPanel> panels{{"comparisons", {}}, {"moves", {}}};
  // The times are collected either way; without this panel the loop below stops at index 1 and
  // leaves them out. Panel p takes line p, so the panels must keep the order comparisons, moves,
  // time.
  if (withTimes) panels.push_back({"median time, µs", {}});
  for (const std::string& method : order) {
    for (std::size_t p = 0; p < panels.size(); ++p) panels[p].series.push_back(lines[method][p]);
  }
  return screen_svg::ChartToSvg("\"" + fill + "\": growth against n (both axes logarithmic)",
                                panels);
}

}  // namespace sorttimes
