#include "scan/redraw.h"

#include <utility>

namespace {

class TRasterSink : public TRowSink {
public:
  TRasterSink(TDraw2D& draw2D, TRowSink* recorder) : Draw2D(draw2D), Recorder(recorder) {}
  void Row(const TRowMarks& marks) override {
    ApplyMarks(Draw2D, marks);
    if (Recorder) Recorder->Row(marks);
  }

private:
  TDraw2D& Draw2D;
  TRowSink* Recorder;
};

} // namespace

TScanResult DrawCurve(TDraw2D& Draw2D, const TCurve& curve, const TWindow& window, int threads, TRowSink* recorder,
                      std::stop_token stop) {
  // The plan is made in place: a plan made first and assigned after would
  // hold a second program's slots.
  try {
    TScanPlan plan = PrepareScan(Draw2D, curve, window);
    plan.Threads = threads;
    plan.KeepCells = recorder != nullptr;
    TRasterSink sink(Draw2D, recorder);
    return RunScan(plan, sink, std::move(stop)); // raises no TArithFault
  } catch (const TArithFault& fault) {
    TScanResult result;
    result.End = TScanEnd::Fault;
    result.Fault = fault.Kind();
    return result;
  }
}

void DrawCurveList(TDraw2D& Draw2D, const TCurveList& curves, const TWindow& window) {
  Draw2D.FillPlane(255, 255, 255);
  for (const TCurve& curve : curves)
    if (curve.Visible) DrawCurve(Draw2D, curve, window);
}
