// The share of one count in another, as every percentage of the report prints it.
#pragma once

// a divided by b, then multiplied by 100, in double precision; 0 when b is 0.
inline double percentOf(double a, double b) { return b == 0 ? 0.0 : a / b * 100.0; }
