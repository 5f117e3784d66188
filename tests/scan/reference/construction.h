#pragma once
// The Start command as it is described: read the panel into the plane, set the
// world, draw the axes, compile the equation into the plane's Postfix and
// ErrorText, and scan the raster row by row, plotting where f changes sign,
// leaving VarX, VarY and CurPoint where the rows leave them. The programs draw
// through DrawCurve (scan/redraw.h); this keeps the plane's described fields
// as the tests compare them.
#include <string>

#include "engine/postfix.h"
#include "engine/variables.h"
#include "plane/draw2d.h"
#include "scan/panel_inputs.h"

class TScanHost;

// The plane with the state the described Start leaves on it.
struct TDescribedPlane : TDraw2D {
  TWorldPoint CurPoint;
  double XMin = 0.0, XMax = 0.0, YMin = 0.0, YMax = 0.0;
  TVariables Vars; // VarX, VarY and the six parameters (a curve's)
  double StepX = 0.0, StepY = 0.0;
  TPostfixProgram Postfix;
  std::string ErrorText;
};

// The Start's reading of the panel into the plane: stores XMin, XMax, YMin,
// YMax and EquationText as StoreStart (scan/read_inputs.h) does, with its
// refusal and its fault.
bool ReadInputs(const TPanelInputs& inputs, TDescribedPlane& Draw2D, std::string& EquationText);

// Runs one Start on the plane. Ends after the last row, after showing an
// error box through the host, or by a TArithFault thrown to the caller (the
// command's top level shows the fault box). EquationText receives the
// equation text. Every scan is finite: at most raster-width cells per row and
// raster-height rows. The rows are evaluated on `threads` threads (0: one
// per core), the host still called on this one, row after row.
void Construction(TDescribedPlane& Draw2D, std::string& EquationText, TScanHost& host, int threads = 0);
