// Bar charts drawn as SVG text: a plot area with a scale of round numbers, and stacked bars.
#include "htmlreport/svg_charts.h"

#include <algorithm>
#include <cmath>

#include "htmlreport/html_text.h"
#include "htmlreport/time_bands.h"

namespace {

// The plot area inside the chart, in the chart's own units.
constexpr double LEFT = 44;
constexpr double TOP = 22;
constexpr double PLOT_HEIGHT = 160;
constexpr double BOTTOM = 26;
constexpr double RIGHT = 8;

// A coordinate or length with one decimal.
std::string unit(double value) { return decimals(value, 1); }

// The step of the scale: 1, 2 or 5 times a power of ten, so that at most five steps reach top.
std::uint64_t scaleStep(std::uint64_t top) {
  for (std::uint64_t power = 1;; power *= 10) {
    for (std::uint64_t factor : {1, 2, 5}) {
      if (top <= 5 * factor * power) return factor * power;
    }
  }
}

struct Plot {
  double barStep = 0;  // width given to one bar
  double width = 0;    // of the plot area
  std::uint64_t step = 1;  // of the scale
  std::uint64_t top = 1;   // the scale's highest figure, a multiple of step
  double y(std::uint64_t value) const {
    return TOP + PLOT_HEIGHT - PLOT_HEIGHT * static_cast<double>(value) / static_cast<double>(top);
  }
};

Plot plotFor(std::size_t bars, double barStep, std::uint64_t highest) {
  Plot plot;
  plot.barStep = barStep;
  plot.width = barStep * static_cast<double>(bars);
  plot.step = scaleStep(std::max<std::uint64_t>(highest, 1));
  plot.top = (std::max<std::uint64_t>(highest, 1) + plot.step - 1) / plot.step * plot.step;
  return plot;
}

std::string openChart(const Plot& plot, const char* kind, const std::string& label) {
  const double width = LEFT + plot.width + RIGHT;
  const double height = TOP + PLOT_HEIGHT + BOTTOM;
  return "<svg class=\"chart " + std::string(kind) + "\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
         unit(width) + " " + unit(height) + "\" width=\"" + std::to_string(std::lround(width)) + "\" height=\"" +
         std::to_string(std::lround(height)) + "\" role=\"img\" aria-label=\"" + escapeHtml(label) + "\">\n";
}

// The scale: a line and a figure at every step, and the base line.
std::string scale(const Plot& plot) {
  std::string out;
  for (std::uint64_t value = 0; value <= plot.top; value += plot.step) {
    const std::string y = unit(plot.y(value));
    out += "<line class=\"grid\" x1=\"" + unit(LEFT) + "\" x2=\"" + unit(LEFT + plot.width) + "\" y1=\"" + y +
           "\" y2=\"" + y + "\"/>";
    out += "<text class=\"scale\" x=\"" + unit(LEFT - 4) + "\" y=\"" + unit(plot.y(value) + 3) + "\">" +
           std::to_string(value) + "</text>\n";
  }
  return out;
}

// A stacked bar: new threads from the base, replies above them, with its tooltip.
std::string stackedBar(const Plot& plot, std::size_t index, const std::string& attributes, const std::string& tip,
                       std::uint64_t posts, std::uint64_t res) {
  const double x = LEFT + plot.barStep * static_cast<double>(index) + plot.barStep * 0.1;
  const double width = plot.barStep * 0.8;
  const double base = plot.y(0);
  const double newTop = plot.y(posts - res);
  const double resTop = plot.y(posts);
  return "<g " + attributes + " data-posts=\"" + std::to_string(posts) + "\" data-res=\"" + std::to_string(res) +
         "\"><title>" + escapeHtml(tip) + "</title><rect class=\"new\" x=\"" + unit(x) + "\" y=\"" + unit(newTop) +
         "\" width=\"" + unit(width) + "\" height=\"" + unit(base - newTop) + "\"/><rect class=\"res\" x=\"" + unit(x) +
         "\" y=\"" + unit(resTop) + "\" width=\"" + unit(width) + "\" height=\"" + unit(newTop - resTop) + "\"/></g>\n";
}

// A label centred under the bar at index.
std::string barLabel(const Plot& plot, std::size_t index, const std::string& text) {
  const double x = LEFT + plot.barStep * (static_cast<double>(index) + 0.5);
  return "<text class=\"label\" x=\"" + unit(x) + "\" y=\"" + unit(TOP + PLOT_HEIGHT + 14) + "\">" + text + "</text>\n";
}

std::string countsTip(const std::string& when, std::uint64_t posts, std::uint64_t res) {
  return when + ": " + std::to_string(posts) + " (新規 " + std::to_string(posts - res) + ", レス " +
         std::to_string(res) + ")";
}

}  // namespace

std::string dayChart(const std::vector<DayFigures>& days) {
  std::uint64_t highest = 0;
  for (const DayFigures& day : days) highest = std::max(highest, day.posts);
  const double barStep = std::clamp(720.0 / static_cast<double>(std::max<std::size_t>(days.size(), 1)), 3.0, 24.0);
  const Plot plot = plotFor(days.size(), barStep, highest);
  const bool everyDay = days.size() <= 31;
  std::string out = openChart(plot, "days", "日別書き込み数");
  out += scale(plot);
  for (std::size_t i = 0; i < days.size(); ++i) {
    const DayFigures& day = days[i];
    const std::string date = std::to_string(day.year) + "-" + twoDigits(day.month) + "-" + twoDigits(day.day);
    const std::string shown = std::to_string(day.year) + "/" + twoDigits(day.month) + "/" + twoDigits(day.day);
    out += stackedBar(plot, i, "class=\"day-bar\" data-date=\"" + date + "\"", countsTip(shown, day.posts, day.res),
                      day.posts, day.res);
    if (everyDay) {
      out += barLabel(plot, i, std::to_string(day.day));
    } else if (day.day == 1 || i == 0) {
      out += barLabel(plot, i, std::to_string(day.year) + "/" + std::to_string(day.month));
    }
  }
  out += "</svg>\n";
  return out;
}

std::string hourChart(const std::array<HourFigures, MAX_HOURS>& hours) {
  std::uint64_t highest = 0;
  for (const HourFigures& hour : hours) highest = std::max(highest, hour.posts);
  const Plot plot = plotFor(MAX_HOURS, 24, highest);
  std::string out = openChart(plot, "hours", "時間別書き込み数");
  for (const TimeBand& band : TIME_BANDS) {
    // A band that passes midnight is shaded in two parts.
    const std::pair<int, int> parts[] = {{band.first, band.first <= band.last ? band.last : MAX_HOURS - 1},
                                         {0, band.first <= band.last ? -1 : band.last}};
    for (const auto& [first, last] : parts) {
      if (last < first) continue;
      const double x = LEFT + plot.barStep * first;
      out += "<rect class=\"" + std::string(band.shade) + "\" x=\"" + unit(x) + "\" y=\"" + unit(TOP) + "\" width=\"" +
             unit(plot.barStep * (last - first + 1)) + "\" height=\"" + unit(PLOT_HEIGHT) + "\"/>";
      out += "<text class=\"band\" x=\"" + unit(x + 3) + "\" y=\"" + unit(TOP - 6) + "\">" + band.name + "</text>\n";
    }
  }
  out += scale(plot);
  for (int hour = 0; hour < MAX_HOURS; ++hour) {
    const HourFigures& figures = hours[static_cast<std::size_t>(hour)];
    const auto index = static_cast<std::size_t>(hour);
    out += stackedBar(plot, index, "class=\"hour-bar\" data-hour=\"" + std::to_string(hour) + "\"",
                      countsTip(twoDigits(hour) + ":00～" + twoDigits(hour) + ":59", figures.posts, figures.res),
                      figures.posts, figures.res);
    out += barLabel(plot, index, std::to_string(hour));
  }
  out += "</svg>\n";
  return out;
}

std::string shareBar(double share) {
  constexpr double WIDTH = 120;
  return "<svg class=\"share\" xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"10\" viewBox=\"0 0 120 10\">"
         "<rect class=\"new\" x=\"0\" y=\"1\" width=\"" +
         unit(WIDTH * std::clamp(share, 0.0, 1.0)) + "\" height=\"8\"/></svg>";
}
