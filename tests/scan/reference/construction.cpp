/*
 * Carries out a whole Start on a plane: panel texts become a window and a curve, the scan draws
 * into the raster, and the outcome is copied back into the plane's fields. The order matters,
 * since the plan is built from the bounds just stored, and the fields set before the rows are
 * partly overwritten after them. Refusals and messages go to the host, arithmetic faults to the
 * caller.
 */
#include "reference/construction.h"

#include "engine/messages.h"
#include "plane/draw2d.h"
#include "reference/scan_host.h"
#include "scan/read_inputs.h"
#include "scan/scan.h"

namespace {

// Rows go straight into the plane's raster; the host sees each finished row.
class THostSink : public TRowSink {
public:
  THostSink(TDraw2D& draw2D, TScanHost& host) : Draw2D(draw2D), Host(host) {}
  void Row(const TRowMarks& marks) override {
    ApplyMarks(Draw2D, marks);
    // A row cut short keeps its marks but is not counted: "sqrt(y)" over -5..5 marks row 251 yet
    // reports 251 finished rows, 0 to 250.
    if (marks.Complete) Host.RowFinished();
  }

private:
  TDraw2D& Draw2D;
  TScanHost& Host;
};

// The fields the described Start sets before its rows.
void StorePlan(TDescribedPlane& Draw2D, const TScanPlan& plan) {
  Draw2D.StepX = plan.StepX;
  Draw2D.StepY = plan.StepY;
  Draw2D.Vars = plan.Start;
  Draw2D.Postfix = plan.Program;
  Draw2D.ErrorText = plan.CompileMessage;
}

// VarX, VarY, CurPoint and ErrorText as the rows leave them.
void StoreResult(TDescribedPlane& Draw2D, const TScanResult& result) {
  Draw2D.Vars = result.Vars;
  Draw2D.CurPoint = result.CurPoint;
  // An end without a message clears the text that StorePlan put there.
  Draw2D.ErrorText = result.End == TScanEnd::Message ? result.Message : std::string();
}

} // namespace

bool ReadInputs(const TPanelInputs& inputs, TDescribedPlane& Draw2D, std::string& EquationText) {
  return StoreStart(inputs, Draw2D.XMin, Draw2D.XMax, Draw2D.YMin, Draw2D.YMax, EquationText);
}

void Construction(TDescribedPlane& Draw2D, std::string& EquationText, TScanHost& host, int threads) {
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
  StorePlan(Draw2D, plan);
  plan.Threads = threads;
  THostSink sink(Draw2D, host);
  const TScanResult result = RunScan(plan, sink);
  StoreResult(Draw2D, result);
  if (result.End == TScanEnd::Message) host.ShowError(result.Message);
  // Thrown last, so the plane already holds the variables and point where the rows ended.
  if (result.End == TScanEnd::Fault) throw TArithFault(result.Fault);
}
