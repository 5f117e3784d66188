// The recorded picture held against the raster drawn in the same run: the
// scan's outcome and raster unchanged by recording, the curves' polylines
// within 1.5 pixels of the curve pixels both ways, the certified rectangles
// covering exactly the certified pixels.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "scan/certified_scan.h"
#include "scan/panel_inputs.h"
#include "scan/redraw.h"
#include "scan/row_evaluator.h"
#include "vector/picture_recorder.h"
#include "vector/vector_file.h"

namespace {

using TPixel = std::pair<int, int>; // column, row

constexpr double Reach = 1.5;

TRgb At(const TDraw2D& Draw2D, int column, int row) {
  const unsigned char* p = Draw2D.Image1.ScanLine(row) + 3 * column;
  return {p[2], p[1], p[0]};
}

std::set<TPixel> PixelsOf(const TDraw2D& Draw2D, TRgb colour) {
  std::set<TPixel> pixels;
  for (int row = 0; row < Draw2D.Image1.Height(); ++row)
    for (int column = 0; column < Draw2D.Image1.Width(); ++column)
      if (At(Draw2D, column, row) == colour) pixels.insert({column, row});
  return pixels;
}

struct TDrawn {
  TDraw2D Draw2D;
  TPictureRecorder Recorder;
  std::vector<TScanResult> Results;
};

// The curves drawn in order over the window, recorded; threads as the scan takes them.
void DrawRecorded(TDrawn& drawn, const TCurveList& curves, const TWindow& window = {}, int threads = 0) {
  drawn.Draw2D.SetPlaneSize(500, 500);
  drawn.Draw2D.FillPlane(255, 255, 255);
  for (const TCurve& curve : curves) drawn.Results.push_back(drawn.Recorder.Draw(drawn.Draw2D, curve, window, threads));
}

double SegmentDistance(TVectorPoint p, TVectorPoint a, TVectorPoint b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y, length2 = dx * dx + dy * dy;
  const double t = length2 == 0 ? 0 : std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2, 0.0, 1.0);
  return std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy);
}

// The layer's curve as pieces: its polylines' segments and the centres of
// its squares' pixels as segments of no length.
std::vector<std::pair<TVectorPoint, TVectorPoint>> Pieces(const TVectorLayer& layer) {
  std::vector<std::pair<TVectorPoint, TVectorPoint>> pieces;
  for (const TPolyline& line : layer.Polylines) {
    for (std::size_t k = 1; k < line.Points.size(); ++k) pieces.push_back({line.Points[k - 1], line.Points[k]});
    if (line.Points.size() == 1) pieces.push_back({line.Points[0], line.Points[0]});
    if (line.Closed) pieces.push_back({line.Points.back(), line.Points.front()});
  }
  for (const TPixelRect& square : layer.Squares)
    for (int row = square.Top; row < square.Top + square.Height; ++row)
      for (int column = square.Left; column < square.Left + square.Width; ++column) {
        const TVectorPoint centre{column + 0.5, row + 0.5};
        pieces.push_back({centre, centre});
      }
  return pieces;
}

// Every curve pixel lies within Reach of the layer's curve, and every point
// of the curve within Reach of a curve pixel (pixels measured from their
// centres).
void ExpectFaithful(const TVectorLayer& layer, const std::set<TPixel>& curvePixels) {
  const auto pieces = Pieces(layer);
  ASSERT_FALSE(pieces.empty());
  std::map<TPixel, std::vector<std::size_t>> near; // pieces by the pixels around them
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto& [a, b] = pieces[i];
    for (int column = static_cast<int>(std::floor(std::min(a.X, b.X) - Reach)); column <= std::max(a.X, b.X) + Reach;
         ++column)
      for (int row = static_cast<int>(std::floor(std::min(a.Y, b.Y) - Reach)); row <= std::max(a.Y, b.Y) + Reach; ++row)
        near[{column, row}].push_back(i);
  }
  int far = 0;
  for (const TPixel& pixel : curvePixels) {
    const TVectorPoint centre{pixel.first + 0.5, pixel.second + 0.5};
    double nearest = INFINITY;
    for (std::size_t i : near[pixel])
      nearest = std::min(nearest, SegmentDistance(centre, pieces[i].first, pieces[i].second));
    if (nearest > Reach && ++far <= 5)
      ADD_FAILURE() << "curve pixel " << pixel.first << "," << pixel.second << " is " << nearest << " away";
  }
  for (const auto& [a, b] : pieces)
    for (int step = 0; step <= 20; ++step) {
      const double t = step / 20.0;
      const TVectorPoint p{a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)};
      bool close = false;
      for (int column = static_cast<int>(std::floor(p.X)) - 2; column <= p.X + 2 && !close; ++column)
        for (int row = static_cast<int>(std::floor(p.Y)) - 2; row <= p.Y + 2 && !close; ++row)
          close = curvePixels.count({column, row}) && std::hypot(p.X - column - 0.5, p.Y - row - 0.5) <= Reach;
      if (!close && ++far <= 5)
        ADD_FAILURE() << "curve point " << p.X << "," << p.Y << " is far from every curve pixel";
    }
  EXPECT_EQ(far, 0);
}

void ExpectSameOutcome(const TScanResult& a, const TScanResult& b) {
  EXPECT_EQ(a.End, b.End);
  EXPECT_EQ(a.Message, b.Message);
  EXPECT_EQ(a.RowsBegun, b.RowsBegun);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(a.Vars.VarX), std::bit_cast<std::uint64_t>(b.Vars.VarX));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(a.Vars.VarY), std::bit_cast<std::uint64_t>(b.Vars.VarY));
}

// Each preset with its axes: recording changes neither the raster nor the
// outcome, and the curve is faithful to the raster's curve pixels.
TEST(RecorderTest, PresetCurvesFollowTheirPixels) {
  for (std::size_t preset = 0; preset < 6; ++preset) {
    SCOPED_TRACE(PresetEquations[preset]);
    TCurve curve;
    curve.Equation = PresetEquations[preset];
    TDrawn drawn;
    DrawRecorded(drawn, {curve});
    TDraw2D plain;
    plain.SetPlaneSize(500, 500);
    plain.FillPlane(255, 255, 255);
    const TScanResult result = DrawCurve(plain, curve, {});
    ExpectSameOutcome(drawn.Results[0], result);
    ASSERT_EQ(plain.Image1.BytesPerLine(), drawn.Draw2D.Image1.BytesPerLine());
    EXPECT_TRUE(std::equal(plain.Image1.Bits(), plain.Image1.Bits() + 500 * plain.Image1.BytesPerLine(),
                           drawn.Draw2D.Image1.Bits()));
    const TVectorPicture& picture = drawn.Recorder.Picture();
    ASSERT_EQ(picture.Layers.size(), 1u);
    EXPECT_TRUE(picture.Layers[0].Rects.empty());
    ExpectFaithful(picture.Layers[0], PixelsOf(drawn.Draw2D, curve.Colour));
  }
}

// A certified curve under a sign-change curve, with their axes: the
// rectangles cover exactly the raster's pixels of the certified colours, the
// sign-change curve follows its pixels, and each layer keeps its axes.
TEST(RecorderTest, CertifiedRectanglesCoverExactlyTheirPixels) {
  TCurve certified, traced;
  // A circle cut at the edge of the root's domain: pixels there are only possible.
  certified.Equation = "(x-3)^2+(y-3)^2-1+0*sqrt(x-2.5)";
  certified.Colour = {0, 140, 0};
  certified.Mode = TDrawMode::Certified;
  traced.Equation = "y-sin(x)";
  TDrawn drawn;
  DrawRecorded(drawn, {certified, traced});
  const TVectorPicture& picture = drawn.Recorder.Picture();
  ASSERT_EQ(picture.Layers.size(), 2u);
  for (const TVectorLayer& layer : picture.Layers) {
    // Two axes: each a line, ticks and numbers, and the two-part note.
    EXPECT_GT(std::count_if(layer.Axes.begin(), layer.Axes.end(),
                            [](auto& m) { return std::holds_alternative<TVectorLine>(m); }),
              10);
    EXPECT_GT(std::count_if(layer.Axes.begin(), layer.Axes.end(),
                            [](auto& m) { return std::holds_alternative<TVectorText>(m); }),
              10);
  }

  std::map<TPixel, TRgb> covered;
  for (const TPixelRect& rect : picture.Layers[0].Rects)
    for (int row = rect.Top; row < rect.Top + rect.Height; ++row)
      for (int column = rect.Left; column < rect.Left + rect.Width; ++column)
        ASSERT_TRUE(covered.emplace(TPixel{column, row}, rect.Colour).second);
  std::map<TPixel, TRgb> certifiedPixels;
  for (TRgb colour : {certified.Colour, PossibleColour(certified.Colour)}) {
    const std::set<TPixel> pixels = PixelsOf(drawn.Draw2D, colour);
    EXPECT_GT(pixels.size(), 20u);
    for (const TPixel& pixel : pixels) certifiedPixels[pixel] = colour;
  }
  EXPECT_TRUE(covered == certifiedPixels);
  EXPECT_LT(picture.Layers[0].Rects.size(), certifiedPixels.size() / 2) << "runs merged";
  ExpectFaithful(picture.Layers[1], PixelsOf(drawn.Draw2D, traced.Colour));
}

class TCellSink : public TRowSink {
public:
  std::vector<TRowMarks> Rows;
  void Row(const TRowMarks& marks) override { Rows.push_back(marks); }
};

// The scan hands over each curve pixel's cell, with values that change
// sign, on every path a row can take: at once on this thread, ahead on
// others, and cell by cell up to a message.
TEST(RecorderTest, EveryCurvePixelComesWithItsCell) {
  struct TCase {
    const char* Equation;
    TWindow Window;
    TScanEnd End;
  };
  const TCase cases[] = {
      {"x^3+y^3-6*x*y", {}, TScanEnd::Finished},
      // Fails in the row at y = -1.5 where x passes 5, after the circle.
      {"x^2+y^2-24+0*sqrt(y-x+6.5)", {}, TScanEnd::Message},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Equation);
    std::vector<TMarkedCell> byThreads[2];
    for (int threads : {1, 2}) {
      TDraw2D Draw2D;
      Draw2D.SetPlaneSize(500, 500);
      TCurve curve;
      curve.Equation = c.Equation;
      TCellSink sink;
      EXPECT_EQ(DrawCurve(Draw2D, curve, c.Window, threads, &sink).End, c.End);
      // The row a message ends is run cell by cell and handed over up to it.
      if (c.End == TScanEnd::Message) {
        EXPECT_FALSE(sink.Rows.back().Complete);
        EXPECT_FALSE(sink.Rows.back().Cells.empty());
      }
      for (const TRowMarks& marks : sink.Rows) {
        std::vector<TPixelMark> curvePixels;
        for (const TPixelMark& mark : marks.Pixels)
          if (mark.Colour == curve.Colour) curvePixels.push_back(mark);
        ASSERT_EQ(curvePixels.size(), marks.Cells.size());
        for (std::size_t i = 0; i < curvePixels.size(); ++i) {
          const TMarkedCell& cell = marks.Cells[i];
          EXPECT_EQ(cell.Column, curvePixels[i].Column);
          EXPECT_EQ(cell.Row, curvePixels[i].Row);
          EXPECT_TRUE(SignChanges(cell.LowerLeft, cell.UpperLeft, cell.UpperRight));
          byThreads[threads - 1].push_back(cell);
        }
      }
    }
    ASSERT_GT(byThreads[0].size(), 100u);
    ASSERT_EQ(byThreads[0].size(), byThreads[1].size());
    for (std::size_t i = 0; i < byThreads[0].size(); ++i) {
      const TMarkedCell &a = byThreads[0][i], &b = byThreads[1][i];
      EXPECT_TRUE(a.Column == b.Column && a.Row == b.Row && a.LowerLeft == b.LowerLeft && a.UpperLeft == b.UpperLeft &&
                  a.UpperRight == b.UpperRight);
    }
  }
}

// Without a recorder the rows carry no cells: the raster's scan keeps none.
TEST(RecorderTest, PlainScansKeepNoCells) {
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(500, 500);
  const TCurve curve{PresetEquations[0]};
  TCellSink sink;
  TScanPlan plan = PrepareScan(Draw2D, curve, {});
  RunScan(plan, sink);
  std::size_t pixels = 0;
  for (const TRowMarks& marks : sink.Rows) {
    EXPECT_TRUE(marks.Cells.empty());
    pixels += marks.Pixels.size();
  }
  EXPECT_GT(pixels, 2000u);
}

// A picture file's progress counts each visible curve's rows in order, to
// the last; a stop writes nothing and leaves the old file.
TEST(VectorFileTest, ProgressCountsTheRowsAndAStopKeepsTheOldFile) {
  const std::string path = testing::TempDir() + "vector_file_test.svg";
  TSession session{{-5, 5, -5, 5}, 60, 40, {TCurve{"x-y"}, TCurve{"x+y"}, TCurve{"x*y-1"}}};
  session.Curves[1].Visible = false;
  session.Curves[2].Mode = TDrawMode::Certified;
  std::vector<std::pair<int, int>> seen, expected;
  for (int curve = 0; curve < 2; ++curve)
    for (int row = 1; row <= session.Height; ++row) expected.push_back({curve, row});
  const auto record = [&seen](int curve, int rows) { seen.push_back({curve, rows}); };
  ASSERT_EQ(SaveVectorPicture(session, path, 1, {}, record), "");
  EXPECT_EQ(seen, expected);

  std::ofstream(path) << "old";
  std::stop_source stop;
  const auto stopAtRowTen = [&stop](int curve, int rows) {
    if (curve == 1 && rows == 10) stop.request_stop();
  };
  EXPECT_EQ(SaveVectorPicture(session, path, 1, stop.get_token(), stopAtRowTen), "'" + path + "' not written: stopped");
  std::ifstream file(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "old");
  std::remove(path.c_str());
}

} // namespace
