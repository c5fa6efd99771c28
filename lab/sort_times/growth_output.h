// The growth series as a teacher takes it away: a table on the terminal, a CSV for a
// spreadsheet, and a chart per fill.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "lab/sort_times/growth_series.h"

namespace sorttimes {

void PrintSeries(const std::vector<SeriesRow>& rows, std::ostream& out);
void WriteSeriesCsv(const std::vector<SeriesRow>& rows, std::ostream& out);
// The chart of fill `fillIndex`: comparisons, moves and (with `withTimes`) the median time
// against n, one line per method (the reference methods dashed).
std::string SeriesChart(const std::vector<SeriesRow>& rows, int fillIndex, bool withTimes);

}  // namespace sorttimes
