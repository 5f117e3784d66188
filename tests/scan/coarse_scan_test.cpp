// Certified and region curves shown coarse first, as the desktop program shows
// them: the looks end in the very raster one pass leaves, every look only
// sharpens the one before, and a stop leaves a coarser true picture.
#include <gtest/gtest.h>

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "scan/certified_scan.h"
#include "scan/redraw.h"
#include "scan_fixture.h"

namespace {

TCurve CurveOf(const char* equation, TDrawMode mode, bool axes) {
  TCurve curve{equation, CurveBlue, axes};
  curve.Mode = mode;
  return curve;
}

// Writes the rows into the raster, keeps the raster as the last look left
// it, and asks for a stop after a number of rows.
class TLookingSink : public TRowSink {
public:
  TLookingSink(TDraw2D& draw2D, std::optional<int> stopAfter) : Draw2D(draw2D), StopAfter(stopAfter) {}
  void Row(const TRowMarks& marks) override {
    if (!marks.Preview && !AfterLooks) AfterLooks = RasterColours(Draw2D);
    LateLooks += marks.Preview && AfterLooks;
    Looks += marks.Preview;
    ApplyMarks(Draw2D, marks);
    if (++Rows == StopAfter) Stop.request_stop();
  }
  TDraw2D& Draw2D;
  std::optional<int> StopAfter;
  int Rows = 0, Looks = 0, LateLooks = 0;
  std::stop_source Stop;
  std::shared_ptr<const std::vector<TRgb>> AfterLooks;
};

class CoarseScanTest : public ScanTest {
protected:
  struct TCase {
    const char* Equation;
    TDrawMode Mode;
    bool Axes;
    std::optional<TCurve> Under; // drawn first, in another colour
    TWindow Window;
  };

  // The raster after the case's curves, the last one drawn in one pass.
  std::vector<TRgb> OnePass(const TCase& c) {
    DrawUnder(c);
    DrawCurve(Draw2D, CurveOf(c.Equation, c.Mode, c.Axes), c.Window);
    return *RasterColours(Draw2D);
  }

  // The same with the last curve's looks first; the stop after so many rows.
  TScanResult Looking(const TCase& c, TLookingSink& sink) {
    DrawUnder(c);
    TScanPlan plan = PrepareScan(Draw2D, CurveOf(c.Equation, c.Mode, c.Axes), c.Window);
    plan.Under = RasterColours(Draw2D);
    return RunScan(plan, sink, sink.Stop.get_token());
  }

  void DrawUnder(const TCase& c) {
    Draw2D.FillPlane(255, 255, 255);
    if (c.Under) DrawCurve(Draw2D, *c.Under, c.Window);
  }

  const std::vector<TCase> Cases = {
      {"x^2+y^2-4", TDrawMode::Certified, true, TCurve{"y-x", {0, 150, 0}, false}, {}},
      {"x^2+y^2<4", TDrawMode::Region, true, CurveOf("y-sin(x)", TDrawMode::Certified, false), {}},
      {"y<sqrt(x)", TDrawMode::Region, true, std::nullopt, {-3, 7, -4, 4}},
      {"1/x>0", TDrawMode::Region, false, TCurve{"x^2-y-1", {200, 0, 0}, true}, {}},
      {"sin(x*y)-0.5", TDrawMode::Certified, false, std::nullopt, {-20, 20, -20, 20}},
      {"y-ln(x)", TDrawMode::Certified, true, std::nullopt, {-1, 4, -3, 2}},
  };
};

TEST_F(CoarseScanTest, LooksEndInTheOnePassPictureAndOnlySharpen) {
  for (const TCase& c : Cases) {
    const std::vector<TRgb> expected = OnePass(c);
    TLookingSink sink(Draw2D, std::nullopt);
    EXPECT_EQ(Looking(c, sink).End, TScanEnd::Finished) << c.Equation;
    EXPECT_GT(sink.Looks, 0) << c.Equation;
    EXPECT_EQ(sink.LateLooks, 0) << c.Equation << ": the looks come first";
    EXPECT_TRUE(*RasterColours(Draw2D) == expected) << c.Equation;
    // What the looks showed other than "possible" is what the picture keeps.
    const TRgb possible = PossibleColour(CurveBlue);
    ASSERT_TRUE(sink.AfterLooks) << c.Equation;
    int differing = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
      differing += (*sink.AfterLooks)[i] != possible && (*sink.AfterLooks)[i] != expected[i];
    EXPECT_EQ(differing, 0) << c.Equation;
  }
}

// Stopped in the looks or in the rows after them: every pixel shows what the
// whole picture shows, or the possible colour where it was not yet decided.
TEST_F(CoarseScanTest, AStopKeepsACoarserTruePicture) {
  for (const TCase& c : Cases) {
    const std::vector<TRgb> expected = OnePass(c);
    for (const int stopAfter : {1, 300, 700, 1100}) {
      TLookingSink sink(Draw2D, stopAfter);
      const TScanResult result = Looking(c, sink);
      if (sink.Rows < stopAfter) continue; // the picture ended first
      EXPECT_EQ(result.End, TScanEnd::Stopped) << c.Equation << " " << stopAfter;
      const std::vector<TRgb> stopped = *RasterColours(Draw2D);
      int wrong = 0;
      for (std::size_t i = 0; i < expected.size(); ++i)
        wrong += stopped[i] != expected[i] && stopped[i] != PossibleColour(CurveBlue);
      EXPECT_EQ(wrong, 0) << c.Equation << " stopped after " << stopAfter << " rows";
    }
  }
}

// Without the colours under it, a certified curve is drawn in one pass, as
// the renderer draws it: no look at all.
TEST_F(CoarseScanTest, NoLooksWithoutTheColoursUnder) {
  TLookingSink sink(Draw2D, std::nullopt);
  TScanPlan plan = PrepareScan(Draw2D, CurveOf("x^2+y^2-4", TDrawMode::Certified, true), {});
  RunScan(plan, sink);
  EXPECT_EQ(sink.Looks, 0);
  EXPECT_EQ(sink.Rows, 500);
}

} // namespace
