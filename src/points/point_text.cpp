#include "points/point_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string Format(const char* format, int precision, Extended value) {
  char text[128];
  std::snprintf(text, sizeof text, format, precision, value);
  return text;
}

// Drops the zeros after a decimal point, then the point, and the sign of 0.
std::string Trimmed(std::string text) {
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") return "0";
  return text;
}

Extended Centre(const TInterval& x) { return x.Lo + (x.Hi - x.Lo) / 2; }

std::string Tabbed(const std::initializer_list<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) {
    if (!line.empty()) line += '\t';
    line += field;
  }
  return line;
}

std::string Bounds(const TPointBox& box) {
  return "x " + GuaranteedDigits(box.X) + " (" + Format("%.*Lg", 6, box.X.Lo) + " .. " + Format("%.*Lg", 6, box.X.Hi) +
         "), y " + GuaranteedDigits(box.Y) + " (" + Format("%.*Lg", 6, box.Y.Lo) + " .. " +
         Format("%.*Lg", 6, box.Y.Hi) + ")";
}

const char* DirectionName(TPointKind kind, TDirection direction) {
  if (kind == TPointKind::Axis) return direction == TDirection::Horizontal ? "x" : "y";
  return direction == TDirection::Horizontal ? "horizontal" : "vertical";
}

std::string JsonBox(const TPointBox& box) {
  std::string json = "[";
  json += RoundTrip(DoubleBelow(box.X.Lo)) + ", " + RoundTrip(DoubleAbove(box.X.Hi)) + ", ";
  json += RoundTrip(DoubleBelow(box.Y.Lo)) + ", " + RoundTrip(DoubleAbove(box.Y.Hi)) + "]";
  return json;
}

// The fields both points and pieces have.
std::string JsonHead(TPointKind kind, int curve, int other, TDirection direction) {
  std::string head = std::string("{\"kind\": \"") + KindName(kind) + "\", \"curves\": [" + std::to_string(curve + 1);
  if (other >= 0) head += ", " + std::to_string(other + 1);
  head += "]";
  if (kind == TPointKind::Axis) head += std::string(", \"axis\": \"") + DirectionName(kind, direction) + "\"";
  if (kind == TPointKind::Extreme) head += std::string(", \"tangent\": \"") + DirectionName(kind, direction) + "\"";
  return head;
}

} // namespace

// Fixed decimals from many down to none: the first count at which both ends
// and the centre round alike is the most the box settles. A box wider than
// 1 is shown by its centre's leading digit.
std::string GuaranteedDigits(const TInterval& x) {
  const Extended centre = Centre(x);
  for (int decimals = 30; decimals >= 0; --decimals) {
    const std::string text = Format("%.*Lf", decimals, centre);
    const Extended value = std::strtold(text.c_str(), nullptr);
    const Extended half = 0.5L * std::pow(10.0L, static_cast<Extended>(-decimals));
    if (value - half <= x.Lo && x.Hi <= value + half) return Trimmed(text);
  }
  return Format("%.*Lg", 1, centre);
}

// A box that holds some decimal of p digits holds the decimal of p digits
// nearest its centre, so trying the centre's roundings is enough.
std::string ShortestInside(const TInterval& x) {
  if (Interval::Contains(x, 0.0L)) return "0";
  const Extended centre = Centre(x);
  for (int digits = 1; digits <= 21; ++digits) {
    const std::string text = Format("%.*Lg", digits, centre);
    const Extended value = std::strtold(text.c_str(), nullptr);
    if (Interval::Contains(x, value)) return text;
  }
  return Format("%.*Lg", 21, centre);
}

double DoubleBelow(Extended x) {
  const double d = static_cast<double>(x);
  return static_cast<Extended>(d) > x ? std::nextafter(d, -HUGE_VAL) : d;
}

double DoubleAbove(Extended x) {
  const double d = static_cast<double>(x);
  return static_cast<Extended>(d) < x ? std::nextafter(d, HUGE_VAL) : d;
}

std::string RoundTrip(double value) {
  for (int digits = 1; digits < 17; ++digits) {
    const std::string text = Format("%.*Lg", digits, value);
    if (std::strtod(text.c_str(), nullptr) == value) return text;
  }
  return Format("%.*Lg", 17, value);
}

const char* KindName(TPointKind kind) {
  switch (kind) {
  case TPointKind::Intersection: return "intersection";
  case TPointKind::Axis: return "axis";
  case TPointKind::Extreme: return "extreme";
  }
  return "";
}

std::string PointLine(const TFoundPoint& point) {
  return Tabbed({KindName(point.Kind), ShortestInside(point.Box.X), ShortestInside(point.Box.Y),
                 point.Proven ? "proven" : "unproven", RoundTrip(DoubleBelow(point.Box.X.Lo)),
                 RoundTrip(DoubleAbove(point.Box.X.Hi)), RoundTrip(DoubleBelow(point.Box.Y.Lo)),
                 RoundTrip(DoubleAbove(point.Box.Y.Hi))});
}

std::string PieceLine(const TFoundPiece& piece) {
  const std::string curve = std::to_string(piece.Curve + 1);
  switch (piece.Kind) {
  case TPointKind::Intersection:
    return "curves " + curve + " and " + std::to_string(piece.Other + 1) + " share a piece, not points, at " +
           Bounds(piece.Box);
  case TPointKind::Axis:
    return "curve " + curve + " runs along the " + DirectionName(piece.Kind, piece.Direction) + " axis at " +
           Bounds(piece.Box);
  case TPointKind::Extreme:
    return "curve " + curve + " has a " + DirectionName(piece.Kind, piece.Direction) +
           " tangent all along a piece at " + Bounds(piece.Box);
  }
  return {};
}

std::string PointsJson(const TPointsFound& found) {
  std::string json = "{\"points\": [";
  for (std::size_t i = 0; i < found.Points.size(); ++i) {
    const TFoundPoint& point = found.Points[i];
    json += (i ? ",\n  " : "\n  ") + JsonHead(point.Kind, point.Curve, point.Other, point.Direction) +
            ", \"x\": " + ShortestInside(point.Box.X) + ", \"y\": " + ShortestInside(point.Box.Y) +
            ", \"proven\": " + (point.Proven ? "true" : "false") + ", \"box\": " + JsonBox(point.Box) + "}";
  }
  json += found.Points.empty() ? "], \"pieces\": [" : "\n], \"pieces\": [";
  for (std::size_t i = 0; i < found.Pieces.size(); ++i) {
    const TFoundPiece& piece = found.Pieces[i];
    json += (i ? ",\n  " : "\n  ") + JsonHead(piece.Kind, piece.Curve, piece.Other, piece.Direction) +
            ", \"box\": " + JsonBox(piece.Box) + "}";
  }
  json += found.Pieces.empty() ? "]}\n" : "\n]}\n";
  return json;
}

std::string CoordinatesText(const TPointBox& box) {
  return "x = " + GuaranteedDigits(box.X) + ", y = " + GuaranteedDigits(box.Y);
}
