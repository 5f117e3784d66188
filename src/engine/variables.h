#pragma once
// The values of the equation's variables, read by the evaluator. The plane
// holds one of these; only VarX and VarY are ever set, the six parameters keep
// the 0 they start with.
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
