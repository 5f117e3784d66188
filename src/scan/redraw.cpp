#include "redraw.h"

namespace {

class TRasterSink : public TRowSink {
public:
  explicit TRasterSink(TDraw2D& draw2D, const std::function<void(int row)>& rowDone = {})
      : Draw2D(draw2D), RowDone(rowDone) {}
  void Row(const TRowMarks& marks) override {
    ApplyMarks(Draw2D, marks);
    if (marks.Complete && RowDone) RowDone(marks.Row);
  }

private:
  TDraw2D& Draw2D;
  const std::function<void(int row)>& RowDone;
};

} // namespace

TScanResult DrawCurve(TDraw2D& Draw2D, const TCurve& curve, const TWindow& window, int threads,
                      const std::function<void(int row)>& rowDone) {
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
  TRasterSink sink(Draw2D, rowDone);
  const TScanResult result = RunScan(plan, sink);
  StoreResult(Draw2D, result);
  return result;
}

void DrawCurveList(TDraw2D& Draw2D, const TCurveList& curves, const TWindow& window) {
  Draw2D.FillPlane(255, 255, 255);
  for (const TCurve& curve : curves) DrawCurve(Draw2D, curve, window);
}
