/*
 * Draws a row of line charts with logarithmic axes as one SVG document, built up as text in a
 * single string. The canvas is sized first, then each panel is appended at its own left edge, and
 * one shared legend goes below. Within a panel, the extremes of the points are widened to whole
 * powers of ten, and those two ranges place grid lines, labels and curves alike. Colours go by a
 * series' index, so the legend, read from the first panel, fits the others only if they hold the
 * same series in the same order.
 */
#include "tools/screen_svg/svg_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace screen_svg {
namespace {

constexpr int kPanelWidth = 300;
constexpr int kPanelHeight = 240;
constexpr int kMarginLeft = 60;
constexpr int kMarginTop = 50;
constexpr int kGap = 70;
constexpr int kLegendRow = 18;
// Colours that stay apart on white, in series order.
constexpr std::array<std::string_view, 9> kColours = {"#1f77b4", "#d62728", "#2ca02c",
                                                      "#9467bd", "#ff7f0e", "#17becf",
                                                      "#8c564b", "#e377c2", "#7f7f7f"};

// Works in a single pass, so the ampersand of an entity just written is not escaped again. Double
// quotes are replaced too, which lets the result stand in a quoted attribute as well as in text.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

struct Range {
  double low;   // a power of ten
  double high;  // a power of ten
};

// Raising low to 1 keeps its logarithm from going negative, and raising high to ten times low
// guarantees at least one decade, so Scaled never divides by zero. Data from 150 to 5000 gives 100
// to 10000; a lone 100 gives 100 to 1000.
Range Decades(double low, double high) {
  low = std::max(low, 1.0);
  high = std::max(high, low * 10);
  return {std::pow(10, std::floor(std::log10(low))), std::pow(10, std::ceil(std::log10(high)))};
}

// Distance from the low end of the axis; values below 1 count as 1. On a range of 100 to 10000
// over 300 units, 1000 lands at 300 * (3 - 2) / (4 - 2) = 150.
double Scaled(double value, const Range& range, double length) {
  const double v = std::max(value, 1.0);
  return length * (std::log10(v) - std::log10(range.low)) /
         (std::log10(range.high) - std::log10(range.low));
}

// Expects a power of ten: 10000 is written out, 100000 becomes 1e5. Rounding absorbs small errors
// left by the repeated multiplication in the grid loops.
std::string PowerLabel(double value) {
  const int exponent = static_cast<int>(std::lround(std::log10(value)));
  if (exponent <= 4) return std::to_string(static_cast<long>(std::lround(value)));
  return "1e" + std::to_string(exponent);
}

// One light grey line of a panel's grid, from (x1, y1) to (x2, y2).
void AppendGridLine(std::string& out, std::string_view x1, std::string_view y1, std::string_view x2,
                    std::string_view y2) {
  out.append("<line x1=\"").append(x1).append("\" y1=\"").append(y1);
  out.append("\" x2=\"").append(x2).append("\" y2=\"").append(y2);
  out.append("\" stroke=\"#dddddd\"/>\n");
}

void AppendPanel(std::string& out, const ChartPanel& panel, int left) {
  double xLow = 1e300, xHigh = 0, yLow = 1e300, yHigh = 0;
  for (const ChartSeries& s : panel.series) {
    for (const auto& [x, y] : s.points) {
      xLow = std::min(xLow, x);
      xHigh = std::max(xHigh, x);
      yLow = std::min(yLow, std::max(y, 1.0));
      yHigh = std::max(yHigh, y);
    }
  }
  // Still 0 when no series has a point with a positive x; the panel's place then stays blank,
  // without even its title.
  if (xHigh == 0) return;
  const Range xs = Decades(xLow, xHigh);
  const Range ys = Decades(yLow, yHigh);
  const int top = kMarginTop;
  out += "<text x=\"" + std::to_string(left + kPanelWidth / 2) + "\" y=\"" +
         std::to_string(top - 10) + "\" text-anchor=\"middle\" font-weight=\"bold\">" +
         Escaped(panel.title) + "</text>\n";
  out += "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
         std::to_string(kPanelWidth) + "\" height=\"" + std::to_string(kPanelHeight) +
         "\" fill=\"none\" stroke=\"#000000\"/>\n";
  // The slack of a thousandth keeps the last grid line if v has drifted slightly past the end, yet
  // is far too small to admit another decade.
  for (double v = xs.low; v <= xs.high * 1.001; v *= 10) {
    const std::string x = Fixed(left + Scaled(v, xs, kPanelWidth));
    AppendGridLine(out, x, std::to_string(top), x, std::to_string(top + kPanelHeight));
    out += "<text x=\"" + x + "\" y=\"" + std::to_string(top + kPanelHeight + 16) +
           "\" text-anchor=\"middle\">" + PowerLabel(v) + "</text>\n";
  }
  for (double v = ys.low; v <= ys.high * 1.001; v *= 10) {
    // SVG's y grows downwards, so the scaled height is subtracted from the bottom edge.
    const std::string y = Fixed(top + kPanelHeight - Scaled(v, ys, kPanelHeight));
    AppendGridLine(out, std::to_string(left), y, std::to_string(left + kPanelWidth), y);
    out += "<text x=\"" + std::to_string(left - 4) + "\" y=\"" + y +
           "\" text-anchor=\"end\" dominant-baseline=\"middle\">" + PowerLabel(v) + "</text>\n";
  }
  out += "<text x=\"" + std::to_string(left + kPanelWidth / 2) + "\" y=\"" +
         std::to_string(top + kPanelHeight + 34) + "\" text-anchor=\"middle\">n</text>\n";
  for (std::size_t i = 0; i < panel.series.size(); ++i) {
    const ChartSeries& s = panel.series[i];
    std::string points;
    for (const auto& [x, y] : s.points) {
      points += (points.empty() ? "" : " ") + Fixed(left + Scaled(x, xs, kPanelWidth)) + "," +
                Fixed(top + kPanelHeight - Scaled(y, ys, kPanelHeight));
    }
    out += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" +
           std::string(kColours[i % kColours.size()]) + "\" stroke-width=\"2\"" +
           (s.dashed ? " stroke-dasharray=\"6 4\"" : "") + "/>\n";
  }
}

}  // namespace

std::string ChartToSvg(std::string_view title, const std::vector<ChartPanel>& panels) {
  // The check comes first because front() must not be called on an empty vector.
  const std::size_t count = panels.empty() ? 0 : panels.front().series.size();
  const int width = kMarginLeft + static_cast<int>(panels.size()) * (kPanelWidth + kGap);
  const int legendTop = kMarginTop + kPanelHeight + 50;
  // Three legend entries share a row, rounded up: four series need (4 + 2) / 3 = 2 rows.
  const int height = legendTop + static_cast<int>((count + 2) / 3) * kLegendRow + 10;
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                    "\" height=\"" + std::to_string(height) +
                    "\" font-family=\"sans-serif\" font-size=\"12\">\n<title>" + Escaped(title) +
                    "</title>\n<rect width=\"100%\" height=\"100%\" "
                    "fill=\"#ffffff\"/>\n<text x=\"" +
                    std::to_string(kMarginLeft) +
                    "\" y=\"20\" font-size=\"15\" font-weight=\"bold\">" + Escaped(title) +
                    "</text>\n";
  for (std::size_t p = 0; p < panels.size(); ++p) {
    AppendPanel(out, panels[p], kMarginLeft + static_cast<int>(p) * (kPanelWidth + kGap));
  }
  for (std::size_t i = 0; i < count; ++i) {
    const ChartSeries& s = panels.front().series[i];
    const int x = kMarginLeft + static_cast<int>(i % 3) * 260;
    const int y = legendTop + static_cast<int>(i / 3) * kLegendRow;
    out += "<line x1=\"" + std::to_string(x) + "\" y1=\"" + std::to_string(y - 4) + "\" x2=\"" +
           std::to_string(x + 24) + "\" y2=\"" + std::to_string(y - 4) + "\" stroke=\"" +
           std::string(kColours[i % kColours.size()]) + "\" stroke-width=\"2\"" +
           (s.dashed ? " stroke-dasharray=\"6 4\"" : "") + "/>\n";
    out += "<text x=\"" + std::to_string(x + 30) + "\" y=\"" + std::to_string(y) + "\">" +
           Escaped(s.name) + "</text>\n";
  }
  return out + "</svg>\n";
}

}  // namespace screen_svg
