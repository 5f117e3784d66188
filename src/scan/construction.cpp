/*
 * Carries out one Start from the panel to the finished raster: the texts are read, a curve and a
 * plan are built from the plane's settings, and RunScan feeds the rows to a sink. A bad number
 * ends it before anything is planned.
 */
#include "scan/construction.h"

#include "engine/messages.h"
#include "plane/draw2d.h"
#include "scan/read_inputs.h"
#include "scan/scan.h"
#include "scan/scan_host.h"

namespace {

// Rows go straight into the plane's raster; the host sees each finished row.
class THostSink : public TRowSink {
public:
  THostSink(TDraw2D& draw2D, TScanHost& host) : Draw2D(draw2D), Host(host) {}
  // The marks reach the raster before the host is told, so RowFinished finds the completed row
  // already drawn.
  void Row(const TRowMarks& marks) override {
    ApplyMarks(Draw2D, marks);
    if (marks.Complete) Host.RowFinished();
  }

private:
  TDraw2D& Draw2D;
  TScanHost& Host;
};

} // namespace

void Construction(TDraw2D& Draw2D, std::string& EquationText, TScanHost& host, int threads) {
  const TPanelInputs inputs = host.ReadPanel();
  if (!ReadInputs(inputs, Draw2D, EquationText)) {
    host.ShowError(Messages::BadNumber);
    return;
  }
  const TCurve curve{EquationText,
                     {Draw2D.CurveRed, Draw2D.CurveGreen, Draw2D.CurveBlue},
                     inputs.ShowAxes,
                     ParametersOf(Draw2D.Vars),
                     TDrawMode::SignChange};
  TScanPlan plan = PrepareScan(Draw2D, curve, {Draw2D.XMin, Draw2D.XMax, Draw2D.YMin, Draw2D.YMax});
  plan.Threads = threads;
  THostSink sink(Draw2D, host);
  const TScanResult result = RunScan(plan, sink);
  // Stored before the outcome is reported, because the throw below would otherwise skip it.
  StoreResult(Draw2D, result);
  if (result.End == TScanEnd::Message) host.ShowError(result.Message);
  if (result.End == TScanEnd::Fault) throw TArithFault(result.Fault);
}
