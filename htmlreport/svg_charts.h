// The page's bar charts, as inline SVG: posts per day and per hour, new threads and replies stacked.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "htmlreport/page_figures.h"

// One bar per day (class "day-bar", with data-date, data-posts and data-res), replies stacked on
// new threads, a label under every day of a short chart and under the first of each month else.
std::string dayChart(const std::vector<DayFigures>& days);

// One bar per hour (class "hour-bar", with data-hour, data-posts and data-res) over the shaded
// daytime (8-18), evening (19-22) and late-night (23-7) bands.
std::string hourChart(const std::array<HourFigures, MAX_HOURS>& hours);

// A horizontal bar whose length is share (0 to 1) of its width, for a row of a table.
std::string shareBar(double share);
