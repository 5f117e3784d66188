#pragma once
// The values of the equation's variables, read by the evaluator: X and Y,
// moved by the scan, and the six parameters, set from the curve being drawn
// (0 unless the user sets them).
struct TVariables {
  double VarX = 0.0;
  double VarY = 0.0;
  double ParamT = 0.0;
  double ParamR = 0.0;
  double ParamS = 0.0;
  double ParamZ = 0.0;
  double ParamK = 0.0;
  double ParamN = 0.0;
};
