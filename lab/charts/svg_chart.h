// Line charts as SVG pictures, for the growth series: panels side by side, each with
// logarithmic axes (a power of n is a straight line, its slope the power), one line per
// series. Pure and deterministic, like the screen pictures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace screen_svg {

struct ChartSeries {
  std::string name;                               // UTF-8
  std::vector<std::pair<double, double>> points;  // x > 0; y <= 1 is drawn at 1
  bool dashed = false;
};

struct ChartPanel {
  std::string title;  // UTF-8
  std::vector<ChartSeries> series;
};

// `title` above the panels; the legend names the series of the first panel.
std::string ChartToSvg(std::string_view title, const std::vector<ChartPanel>& panels);

}  // namespace screen_svg
