#include "redraw.h"

namespace {

class TRasterSink : public TRowSink {
public:
  explicit TRasterSink(TDraw2D& draw2D) : Draw2D(draw2D) {}
  void Row(const TRowMarks& marks) override { ApplyMarks(Draw2D, marks); }

private:
  TDraw2D& Draw2D;
};

} // namespace

TScanResult DrawCurve(TDraw2D& Draw2D, const TCurve& curve, const TWindow& window, int threads) {
  TScanPlan plan;
  try {
    plan = PrepareScan(Draw2D, curve, window);
    plan.Threads = threads;
  } catch (const TArithFault& fault) {
    TScanResult result;
    result.End = TScanEnd::Fault;
    result.Fault = fault.Kind();
    return result;
  }
  TRasterSink sink(Draw2D);
  const TScanResult result = RunScan(plan, sink);
  StoreResult(Draw2D, result);
  return result;
}

void DrawCurveList(TDraw2D& Draw2D, const TCurveList& curves, const TWindow& window) {
  Draw2D.FillPlane(255, 255, 255);
  for (const TCurve& curve : curves) DrawCurve(Draw2D, curve, window);
}
