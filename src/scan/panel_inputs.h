#pragma once
// What the control panel's controls hold when Start is pressed, and their
// start-up values.
#include <array>
#include <string>

inline constexpr std::array<const char*, 7> PresetEquations = {
    "((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2", "x^3+y^3-6*x*y", "y-sin(x)", "x^2+y^2-2", "x^2-y^2-2", "x^2-y^2", "",
};

struct TPanelInputs {
  std::string EditX1 = "-5"; // left end of the x range
  std::string EditX2 = "5";  // right end of the x range
  std::string EditY1 = "-5"; // lower end of the y range
  std::string EditY2 = "5";  // upper end of the y range
  std::string Equation = PresetEquations[0];
  bool ShowAxes = true;
};

// Start-up curve colour.
inline constexpr unsigned char StartCurveRed = 0, StartCurveGreen = 0, StartCurveBlue = 200;
