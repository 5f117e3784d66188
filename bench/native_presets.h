/*
 * Each function widens a point's coordinates, evaluates one formula and narrows the result; a
 * table pairs it with the equation text, so a benchmark can time both under one name.
 */
#pragma once
// The six preset equations written by hand over long double, rounded once to
// double at the end: the native limit the evaluators are measured against.
#include <cmath>

#include "engine/variables.h"

using TNative = double (*)(const TVariables&);

// Shared sum and difference are computed once. At x = y = 1 they are 2 and 0, giving (8 + 0) * 1 -
// 2 * 4 = 0, a point on the curve.
[[gnu::noinline]] inline double NativeQuartic(const TVariables& v) {
  const long double x = v.VarX, y = v.VarY;
  const long double sum = x + y, difference = y - x;
  return static_cast<double>((sum * sum * sum + difference * difference) * (x * x) - 2 * (sum * sum));
}
[[gnu::noinline]] inline double NativeFolium(const TVariables& v) {
  const long double x = v.VarX, y = v.VarY;
  return static_cast<double>(x * x * x + y * y * y - 6 * x * y);
}
// The long double argument selects that overload of std::sin, so the sine is not rounded to double
// before the subtraction.
[[gnu::noinline]] inline double NativeSine(const TVariables& v) {
  const long double x = v.VarX, y = v.VarY;
  return static_cast<double>(y - std::sin(x));
}
[[gnu::noinline]] inline double NativeCircle(const TVariables& v) {
  const long double x = v.VarX, y = v.VarY;
  return static_cast<double>(x * x + y * y - 2);
}
[[gnu::noinline]] inline double NativeHyperbola(const TVariables& v) {
  const long double x = v.VarX, y = v.VarY;
  return static_cast<double>(x * x - y * y - 2);
}
[[gnu::noinline]] inline double NativeCross(const TVariables& v) {
  const long double x = v.VarX, y = v.VarY;
  return static_cast<double>(x * x - y * y);
}

// Both members must express the same formula, or the timings compare different work.
struct TPreset {
  const char* Equation;
  TNative Native;
};

const TPreset Presets[] = {
    {"((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2", NativeQuartic},
    {"x^3+y^3-6*x*y", NativeFolium},
    {"y-sin(x)", NativeSine},
    {"x^2+y^2-2", NativeCircle},
    {"x^2-y^2-2", NativeHyperbola},
    {"x^2-y^2", NativeCross},
};
