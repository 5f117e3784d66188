/*
 * Checks two drawing preferences: equal units on both axes and the graph-paper style. The first is
 * a calculation on a window and a raster size, compared with tables of results; the second is seen
 * by drawing a curve into a small plane and counting red pixels at its left edge.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plane/draw2d.h"
#include "plane/graph_paper.h"
#include "scan/aspect.h"
#include "scan/redraw.h"

namespace {

TEST(EqualAspect, WidensTheAxisWithFewerUnitsPerPixelAboutItsCentre) {
  struct TCase {
    TWindow Window;
    int Width, Height;
    TWindow Widened;
  };
  // Example: 0..4 on 400 pixels is 0.01 a pixel, 10..11 on 200 pixels only 0.005. The y axis
  // therefore grows to 200 * 0.01 = 2 units about its centre 10.5, giving 9.5..11.5.
  const TCase cases[] = {
      {{-2, 2, -1, 1}, 500, 500, {-2, 2, -2, 2}},
      {{-1, 1, -2, 2}, 500, 500, {-2, 2, -2, 2}},
      {{-5, 5, -5, 5}, 500, 500, {-5, 5, -5, 5}}, // already equal
      {{-5, 5, -5, 5}, 1000, 500, {-10, 10, -5, 5}},
      {{-5, 5, -5, 5}, 500, 1000, {-5, 5, -10, 10}},
      {{0, 4, 10, 11}, 400, 200, {0, 4, 9.5, 11.5}}, // about the centre, not the origin
      {{1, 2, 0, 0.1}, 100, 100, {1, 2, -0.45, 0.55}},
      {{5, -5, -1, 1}, 500, 500, {5, -5, -1, 1}},                 // reversed: left for the Start to refuse
      {{-5, 5, 3, 3}, 500, 500, {-5, 5, 3, 3}},                   // empty
      {{-1e308, 1e308, -1, 1}, 250, 500, {-1e308, 1e308, -1, 1}}, // would overflow
      {{-2, 2, -1, 1}, 0, 500, {-2, 2, -1, 1}},
  };
  for (const TCase& c : cases) {
    const TWindow got = EqualAspectWindow(c.Window, c.Width, c.Height);
    EXPECT_EQ(got, c.Widened) << c.Window.XMin << ".." << c.Window.XMax << " x " << c.Window.YMin << ".."
                              << c.Window.YMax << " on " << c.Width << "x" << c.Height << ": got " << got.XMin << ".."
                              << got.XMax << " x " << got.YMin << ".." << got.YMax;
    // The free aspect hands back the same window in every case, the zero width included.
    EXPECT_EQ(AspectWindow(TAspect::Free, c.Window, c.Width, c.Height), c.Window);
  }
}

TEST(EqualAspect, UnitsPerPixelAgreeAfterWidening) {
  const TWindow windows[] = {{-0.3, 0.7, 2, 2.9}, {1e-9, 3e-9, -1, 1}, {-123.456, 78.9, 0.001, 0.002}};
  for (const TWindow& window : windows) {
    const TWindow got = EqualAspectWindow(window, 640, 480);
    const double xUnit = (got.XMax - got.XMin) / 640, yUnit = (got.YMax - got.YMin) / 480;
    // The ratio makes the tolerance relative, as the units here run from about 0.002 to 0.3 a
    // pixel.
    EXPECT_NEAR(xUnit / yUnit, 1.0, 1e-12);
  }
}

// The progress marks at columns 0 and 1: a sign-change curve that never
// comes near the left edge, drawn without axes.
int RedAtTheLeftEdge(TAxesStyle style) {
  TDraw2D plane;
  plane.SetPlaneSize(60, 60);
  plane.FillPlane(255, 255, 255);
  TCurve curve;
  curve.Equation = "x^2+y^2-2";
  curve.ShowAxes = false;
  curve.AxesStyle = style;
  DrawCurve(plane, curve, TWindow{}, 1);
  int red = 0;
  for (int row = 0; row < 60; ++row)
    for (int column = 0; column < 2; ++column) {
      // Three bytes a pixel, with red in the last one, so the mark's red is 200 at index 2.
      const std::uint8_t* pixel = plane.Image1.ScanLine(row) + 3 * column;
      red += pixel[2] == 200 && pixel[1] == 0 && pixel[0] == 0;
    }
  return red;
}

TEST(GraphPaperScan, DrawsNoProgressStripe) {
  // 60 rows with two marked columns each make 120.
  EXPECT_EQ(RedAtTheLeftEdge(TAxesStyle::Described), 120);
  EXPECT_EQ(RedAtTheLeftEdge(TAxesStyle::Paper), 0);
}

} // namespace
