#pragma once
// The renderer's points: --points prints every point on standard output, one
// line each, --points-json as one JSON object, --mark-points draws a marker
// on each in the picture (filled when proven, hollow when not).
#include <ostream>
#include <string>
#include <vector>

#include "plane/draw2d.h"
#include "points/point_search.h"
#include "render/render_options.h"
#include "session/session.h"
#include "vector/vector_picture.h"

// Reads a points option into options; false for any other option. problem
// is set for one given a value.
bool TakePointsOption(const std::string& option, bool hasInlineValue, TRenderOptions& options, std::string& problem);

// Why the points options cannot be combined with the outputs, empty when they
// can: standard output cannot hold both the points and a picture or session.
std::string PointsUsageProblem(const TRenderOptions& options);

bool WantsPoints(const TRenderOptions& options);

// What each of the forms is in the list: the curve's index, and which
// comparison of its relation (-1 for a relation that is one comparison).
struct TFormNames {
  std::vector<int> Curves;
  std::vector<int> Comparisons;
};

// The forms of the list's visible curves whose texts compile, one for each
// comparison of a relation that has several, with what each is in the list:
// the search counts curves among the forms.
struct TListForms {
  std::vector<TCurveForms> Forms;
  TFormNames Names;
};
TListForms VisibleCurveForms(const TCurveList& curves);

// Renames what the search found among the forms after the list's curves.
void NameInList(const TFormNames& names, TPointsFound& found);
void NameInList(const TFormNames& names, TTracedPoint& point);

TPointWindow PointWindowOf(const TWindow& window, int width, int height);

// The points of the session's visible curves over its window and raster,
// named after the list's curves. A curve whose text does not compile has
// none.
TPointsFound SessionPoints(const TSession& session);

// The pieces found instead of points, one line each on err.
void ReportPieces(const TPointsFound& found, std::ostream& err);

// Writes what --points and --points-json ask for on standard output. False
// when it cannot be written.
bool PrintPoints(const TPointsFound& found, const TRenderOptions& options);

// The markers over a raster drawn at scale times the session's size.
void MarkPoints(const TPointsFound& found, const TSession& session, int scale, TDraw2D& Draw2D);

// The markers as shapes in a layer of their own over a raster of the window's
// size, each with its coordinates as text at its right when asked.
TVectorLayer MarkerLayer(const TPointsFound& found, const TPointWindow& window, bool coordinates);

// The picture with the markers as shapes over it, in a layer of their own.
TVectorPicture MarkedPicture(const TPointsFound& found, const TSession& session, TVectorPicture picture);
