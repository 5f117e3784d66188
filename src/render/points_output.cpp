#include "render/points_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "points/point_text.h"
#include "scan/aspect.h"

namespace {

constexpr TRgb MarkerColour = {240, 120, 0}; // apart from the curves, axes and marks
constexpr int MarkerRadius = 3;              // pixels at scale 1: a marker is 7 pixels wide

// The pixel of the raster under the centre of the point's box.
bool PixelOf(const TFoundPoint& point, const TWindow& window, int width, int height, int& column, int& row) {
  const Extended x = point.Box.X.Lo + (point.Box.X.Hi - point.Box.X.Lo) / 2;
  const Extended y = point.Box.Y.Lo + (point.Box.Y.Hi - point.Box.Y.Lo) / 2;
  const Extended c = (x - window.XMin) / (static_cast<Extended>(window.XMax) - window.XMin) * width;
  const Extended r = (window.YMax - y) / (static_cast<Extended>(window.YMax) - window.YMin) * height;
  if (!(c >= 0 && c <= width && r >= 0 && r <= height)) return false;
  column = std::min(static_cast<int>(c), width - 1);
  row = std::min(static_cast<int>(r), height - 1);
  return true;
}

bool WriteOut(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

TWindow SessionWindow(const TSession& session) {
  return AspectWindow(session.Aspect, session.Window, session.Width, session.Height);
}

} // namespace

bool TakePointsOption(const std::string& option, bool hasInlineValue, TRenderOptions& options, std::string& problem) {
  bool* flag = option == "--points"        ? &options.Points
               : option == "--points-json" ? &options.PointsJson
               : option == "--mark-points" ? &options.MarkPoints
                                           : nullptr;
  if (!flag) return false;
  if (hasInlineValue) problem = "option " + option + " takes no value";
  *flag = true;
  return true;
}

bool WantsPoints(const TRenderOptions& options) { return options.Points || options.PointsJson; }

std::string PointsUsageProblem(const TRenderOptions& options) {
  if (options.Points && options.PointsJson) return "--points and --points-json cannot both be printed";
  if (!WantsPoints(options)) return {};
  if (options.Output == "-") return "the picture and the points cannot both go to standard output";
  if (options.SessionOut == "-") return "the session and the points cannot both go to standard output";
  return {};
}

TPointsFound SessionPoints(const TSession& session) {
  std::vector<TCurveForms> forms;
  for (const TCurve& curve : session.Curves) {
    if (!curve.Visible) continue;
    if (std::optional<TCurveForms> form = FormsOf(curve.Equation, VariablesOf(curve.Params))) forms.push_back(*form);
  }
  const TWindow window = SessionWindow(session);
  return FindPoints(forms, {window.XMin, window.XMax, window.YMin, window.YMax, session.Width, session.Height});
}

void ReportPieces(const TPointsFound& found, std::ostream& err) {
  for (const TFoundPiece& piece : found.Pieces) err << PieceLine(piece) << '\n';
  err.flush();
}

bool PrintPoints(const TPointsFound& found, const TRenderOptions& options) {
  if (options.PointsJson) return WriteOut(PointsJson(found));
  std::string text;
  for (const TFoundPoint& point : found.Points) text += PointLine(point) + '\n';
  return WriteOut(text);
}

void MarkPoints(const TPointsFound& found, const TSession& session, int scale, TDraw2D& Draw2D) {
  const int width = session.Width * scale, height = session.Height * scale, radius = MarkerRadius * scale;
  for (const TFoundPoint& point : found.Points) {
    int column = 0, row = 0;
    if (!PixelOf(point, SessionWindow(session), width, height, column, row)) continue;
    for (int dr = -radius; dr <= radius; ++dr)
      for (int dc = -radius; dc <= radius; ++dc) {
        const bool edge = std::abs(dr) == radius || std::abs(dc) == radius;
        const int c = column + dc, r = row + dr;
        if ((point.Proven || edge) && c >= 0 && r >= 0 && c < width && r < height)
          Draw2D.PutPixel(c, r, MarkerColour.Red, MarkerColour.Green, MarkerColour.Blue);
      }
  }
}

TVectorPicture MarkedPicture(const TPointsFound& found, const TSession& session, TVectorPicture picture) {
  TVectorLayer layer;
  layer.CurveColour = MarkerColour;
  for (const TFoundPoint& point : found.Points) {
    int column = 0, row = 0;
    if (!PixelOf(point, SessionWindow(session), session.Width, session.Height, column, row)) continue;
    const int left = column - MarkerRadius, top = row - MarkerRadius, right = column + MarkerRadius,
              bottom = row + MarkerRadius;
    if (point.Proven) {
      layer.Rects.push_back({left, top, 2 * MarkerRadius + 1, 2 * MarkerRadius + 1, MarkerColour});
      continue;
    }
    const auto x = [](int c) { return static_cast<double>(c); };
    const TVectorPoint corners[] = {{x(left), x(top)}, {x(right), x(top)}, {x(right), x(bottom)}, {x(left), x(bottom)}};
    for (int i = 0; i < 4; ++i) layer.Axes.push_back(TVectorLine{corners[i], corners[(i + 1) % 4], MarkerColour});
  }
  picture.Layers.push_back(layer);
  return picture;
}
