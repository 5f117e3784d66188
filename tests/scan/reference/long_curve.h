#pragma once
// A scan that takes long at every row: twenty nested sines over a plane
// 16000 rows high, for letting a running scan go in the middle.
#include <string>

#include "plane/draw2d.h"
#include "scan/curve.h"
#include "scan/scan.h"

inline TScanPlan LongCurvePlan(TDraw2D& plane) {
  plane.SetPlaneSize(500, 16000);
  TCurve curve;
  curve.Equation = "x*y";
  for (int i = 0; i < 20; ++i) curve.Equation = "sin(" + curve.Equation + ")";
  return PrepareScan(plane, curve, TWindow{});
}
