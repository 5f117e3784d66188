/*
 * Gives a scan test a white 500 by 500 plane with a blue curve colour and runs Construction on it.
 * Window stores the bounds and Start the equation and axes in the host's panel, from which
 * ReadPanel hands them to the scan, so Window has to come before Start. Neither clears the plane,
 * the row count or the errors, which add up over several Starts in one test.
 */
#pragma once
// A plane at its start-up state and a host that records what the scan asks of it.
#include <functional>
#include <string>
#include <vector>

#include "plane/draw2d.h"
#include "reference/construction.h"
#include "reference/scan_host.h"

class TRecordingHost : public TScanHost {
public:
  TPanelInputs Inputs;
  int RowsFinished = 0;
  std::vector<std::string> Errors;
  std::function<void(int)> AfterRow; // runs after each row, given the rows finished so far

  TPanelInputs ReadPanel() override { return Inputs; }
  void RowFinished() override {
    ++RowsFinished;
    if (AfterRow) AfterRow(RowsFinished);
  }
  void ShowError(const std::string& message) override { Errors.push_back(message); }
};

// TRgb comes with the plane's canvas.
inline constexpr TRgb White{255, 255, 255}, MarkRed{200, 0, 0}, CurveBlue{0, 0, 200};

class ScanTest : public ::testing::Test {
protected:
  TDescribedPlane Draw2D;
  std::string EquationText;
  TRecordingHost Host;

  ScanTest() {
    Draw2D.SetPlaneSize(500, 500);
    Draw2D.FillPlane(255, 255, 255);
    Draw2D.CurveRed = 0;
    Draw2D.CurveGreen = 0;
    Draw2D.CurveBlue = 200;
  }

  void Start(const std::string& equation, bool axes = false) {
    Host.Inputs.Equation = equation;
    Host.Inputs.ShowAxes = axes;
    Construction(Draw2D, EquationText, Host);
  }

  void Window(const char* x1, const char* x2, const char* y1, const char* y2) {
    Host.Inputs.EditX1 = x1;
    Host.Inputs.EditX2 = x2;
    Host.Inputs.EditY1 = y1;
    Host.Inputs.EditY2 = y2;
  }

  TRgb Pixel(int column, int row) const {
    // Pixels are three bytes in the order blue, green, red: the curve colour {0, 0, 200} lies in
    // memory as 200, 0, 0.
    const unsigned char* p = Draw2D.Image1.ScanLine(row) + 3 * column;
    return {p[2], p[1], p[0]};
  }

  int Count(TRgb colour, int fromColumn = 0) const {
    int n = 0;
    for (int row = 0; row < 500; ++row)
      for (int column = fromColumn; column < 500; ++column) n += Pixel(column, row) == colour;
    return n;
  }
};
