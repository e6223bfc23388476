// The time bands of the hourly table, each a run of hours of the day that may pass midnight.
#pragma once

struct TimeBand {
  int first;
  int last;
  const char* name;   // as the report names it
  const char* shade;  // the class that shades it in the chart
};

// Daytime, evening and late night: every hour in exactly one.
inline constexpr TimeBand TIME_BANDS[] = {
    {8, 18, "昼間", "band-day"},
    {19, 22, "夜間", "band-evening"},
    {23, 7, "深夜", "band-night"},
};
