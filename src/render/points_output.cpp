/*
 * Turns a session's visible curves into forms for the point search, names the results after the
 * session's curve list, and puts them out as text, JSON, pixels or shapes. The search numbers
 * curves by their place among the forms, so NameInList has to run exactly once on a result before
 * its indices are read as the list's. Printing and marking take that finished result and search
 * nothing themselves. MarkPoints and MarkedPicture derive the same aspect-adjusted bounds as the
 * search, so markers land where the points were found.
 */
#include "render/points_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "points/point_marker.h"
#include "points/point_text.h"
#include "scan/aspect.h"

namespace {

constexpr TRgb MarkerColour = {MarkerRed, MarkerGreen, MarkerBlue};

// write may take only part of the text, so the loop drops what went out and goes on. An
// interruption by a signal is retried; any other error ends it with false.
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
  // An option given a value still counts as taken, so the caller has to look at problem even when
  // true is returned.
  if (hasInlineValue) problem = "option " + option + " takes no value";
  *flag = true;
  return true;
}

// --mark-points alone does not count: it draws into the picture and leaves standard output free.
bool WantsPoints(const TRenderOptions& options) { return options.Points || options.PointsJson; }

std::string PointsUsageProblem(const TRenderOptions& options) {
  if (options.Points && options.PointsJson) return "--points and --points-json cannot both be printed";
  if (!WantsPoints(options)) return {};
  if (options.Output == "-") return "the picture and the points cannot both go to standard output";
  if (options.SessionOut == "-") return "the session and the points cannot both go to standard output";
  return {};
}

TListForms VisibleCurveForms(const TCurveList& curves) {
  TListForms forms;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    if (!curves[i].Visible) continue;
    std::optional<TRelationForms> relation = FormsOf(curves[i].Equation, VariablesOf(curves[i].Params));
    if (!relation) continue;
    for (TComparisonForms& curve : relation->Curves) {
      forms.Forms.push_back(std::move(curve.Forms));
      // Both name vectors grow in step with Forms, so one index serves all three. With curve 0
      // hidden, curve 1 giving two forms and curve 2 giving one, forms 0, 1 and 2 are named 1, 1
      // and 2.
      forms.Names.Curves.push_back(static_cast<int>(i));
      forms.Names.Comparisons.push_back(relation->Comparisons > 1 ? curve.Comparison : -1);
    }
  }
  return forms;
}

namespace {

// The list's curve and comparison of the form at index, which is -1 for no
// curve.
void Rename(const TFormNames& names, int& curve, int& comparison) {
  if (curve < 0) return;
  // The form's index is kept before curve is overwritten, as the comparison is looked up by it
  // too.
  const auto at = static_cast<std::size_t>(curve);
  curve = names.Curves[at];
  comparison = names.Comparisons[at];
}

} // namespace

void NameInList(const TFormNames& names, TPointsFound& found) {
  for (TFoundPoint& point : found.Points) {
    Rename(names, point.Other, point.OtherComparison);
    Rename(names, point.Curve, point.Comparison);
  }
  for (TFoundPiece& piece : found.Pieces) {
    Rename(names, piece.Other, piece.OtherComparison);
    Rename(names, piece.Curve, piece.Comparison);
  }
}

void NameInList(const TFormNames& names, TTracedPoint& point) { Rename(names, point.Curve, point.Comparison); }

TPointWindow PointWindowOf(const TWindow& window, int width, int height) {
  return {window.XMin, window.XMax, window.YMin, window.YMax, width, height};
}

TPointsFound SessionPoints(const TSession& session) {
  const TListForms forms = VisibleCurveForms(session.Curves);
  TPointsFound found = FindPoints(forms.Forms, PointWindowOf(SessionWindow(session), session.Width, session.Height));
  NameInList(forms.Names, found);
  return found;
}

void ReportPieces(const TPointsFound& found, std::ostream& err) {
  for (const TFoundPiece& piece : found.Pieces) err << PieceLine(piece) << '\n';
  err.flush();
}

bool PrintPoints(const TPointsFound& found, const TRenderOptions& options) {
  if (options.PointsJson) return WriteOut(PointsJson(found));
  // With no points the text stays empty: nothing is written and the result is true.
  std::string text;
  for (const TFoundPoint& point : found.Points) text += PointLine(point) + '\n';
  return WriteOut(text);
}

void MarkPoints(const TPointsFound& found, const TSession& session, int scale, TDraw2D& Draw2D) {
  // Scale multiplies the pixel counts and the radius but not the bounds: a 400 by 300 session at
  // scale 2 is marked on 800 by 600 pixels.
  const int width = session.Width * scale, height = session.Height * scale, radius = MarkerRadius * scale;
  const TPointWindow window = PointWindowOf(SessionWindow(session), width, height);
  for (const TFoundPoint& point : found.Points) {
    int column = 0, row = 0;
    if (!MarkerPixel(point.Box, window, column, row)) continue;
    for (int dr = -radius; dr <= radius; ++dr)
      for (int dc = -radius; dc <= radius; ++dc) {
        // A marker near an edge is clipped pixel by pixel: centred on column 0, it loses the
        // columns from -radius to -1.
        const int c = column + dc, r = row + dr;
        if (MarkerCovers(point.Proven, dc, dr, radius) && c >= 0 && r >= 0 && c < width && r < height)
          Draw2D.PutPixel(c, r, MarkerColour.Red, MarkerColour.Green, MarkerColour.Blue);
      }
  }
}

TVectorLayer MarkerLayer(const TPointsFound& found, const TPointWindow& window, bool coordinates) {
  TVectorLayer layer;
  layer.CurveColour = MarkerColour;
  for (const TFoundPoint& point : found.Points) {
    int column = 0, row = 0;
    if (!MarkerPixel(point.Box, window, column, row)) continue;
    const int left = column - MarkerRadius, top = row - MarkerRadius, right = column + MarkerRadius,
              bottom = row + MarkerRadius;
    // Right of the marker, its line's middle level with the point.
    if (coordinates)
      layer.Axes.push_back(TVectorText{right + 3, top, CoordinatesText(point.Box), MarkerColour, false, {}});
    if (point.Proven) {
      // The extra 1 counts the centre pixel: with a radius of 3, column 10 gives a square from 7
      // to 13, seven wide.
      layer.Rects.push_back({left, top, 2 * MarkerRadius + 1, 2 * MarkerRadius + 1, MarkerColour});
      continue;
    }
    const auto x = [](int c) { return static_cast<double>(c); };
    const TVectorPoint corners[] = {{x(left), x(top)}, {x(right), x(top)}, {x(right), x(bottom)}, {x(left), x(bottom)}};
    // The remainder joins the last corner back to the first, closing the hollow square.
    for (int i = 0; i < 4; ++i) layer.Axes.push_back(TVectorLine{corners[i], corners[(i + 1) % 4], MarkerColour});
  }
  return layer;
}

TVectorPicture MarkedPicture(const TPointsFound& found, const TSession& session, TVectorPicture picture) {
  // Shapes are placed at the session's own size, with no scale applied, and without coordinate
  // texts.
  picture.Layers.push_back(
      MarkerLayer(found, PointWindowOf(SessionWindow(session), session.Width, session.Height), false));
  return picture;
}
