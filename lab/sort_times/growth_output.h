// The growth series as a teacher takes it away: a table on the terminal, a CSV for a
// spreadsheet, and a chart per fill.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "lab/sort_times/growth_series.h"

namespace sorttimes {

void PrintSeries(const std::vector<SeriesRow>& rows, std::ostream& out);
// The same a piece at a time, as rows are measured: the header, then each row (a blank
// line before it where it starts another fill or method than `previous`, nullptr: none).
void PrintSeriesHeader(std::ostream& out);
void PrintSeriesRow(const SeriesRow& row, const SeriesRow* previous, std::ostream& out);
// The line for a written method the series leaves out: at its check (`n` 0), or from the
// run at fill `fill` and `n` on; `why` as "it ..." goes on.
std::string LeftOutLine(const std::string& method, const std::string& why);
std::string LeftOutFromLine(const std::string& method, const std::string& fill, int n,
                            const std::string& why);
// What the progress line says is being measured.
std::string MeasuringWhat(const SeriesRow& row);
void WriteSeriesCsv(const std::vector<SeriesRow>& rows, std::ostream& out);
// The chart of fill `fillIndex`: comparisons, moves and (with `withTimes`) the median time
// against n, one line per method (the reference methods dashed).
std::string SeriesChart(const std::vector<SeriesRow>& rows, int fillIndex, bool withTimes);

}  // namespace sorttimes
