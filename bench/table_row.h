// One line of the benchmark table. Every bench program prints its figures this way on
// standard output (and anything else on standard error); run.sh gathers them into one table.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// `met` is "yes", "no", or "-" for a figure that has no target.
inline void PrintRow(const std::string& figure, const std::string& target,
                     const std::string& measured, const std::string& met) {
  std::printf("ROW|%s|%s|%s|%s\n", figure.c_str(), target.c_str(), measured.c_str(), met.c_str());
  std::fflush(stdout);
}

inline const char* Met(bool met) { return met ? "yes" : "no"; }

inline std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The median of `values` (the upper one of the middle two for an even count).
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

inline double Worst(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

}  // namespace bench
