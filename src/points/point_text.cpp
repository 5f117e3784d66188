#include "points/point_text.h"

#include <algorithm>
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

// "1.50e+02" as "150", "-1.2e-03" as "-0.0012": the digits of a number in
// scientific form written out, unless its exponent is far from 0.
std::string Plain(const std::string& scientific) {
  const std::size_t e = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  if (exponent < -8 || exponent > 20) return scientific;
  const bool negative = scientific[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (scientific[i] != '.') digits += scientific[i];
  // The point goes after digit 1 + exponent.
  const int point = 1 + exponent;
  std::string text;
  if (point <= 0)
    text = std::string("0.") + std::string(static_cast<std::size_t>(-point), '0') + digits;
  else if (static_cast<std::size_t>(point) >= digits.size())
    text = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  else
    text = digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
  std::string written = negative ? "-" : "";
  written += Trimmed(text);
  return written;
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

// The fields both points and pieces have. Curves and comparisons are counted
// from 1; the comparisons are given only where a relation has several, a
// relation of one giving 1.
template <class TFound>
std::string JsonHead(const TFound& found) {
  std::string head =
      std::string("{\"kind\": \"") + KindName(found.Kind) + "\", \"curves\": [" + std::to_string(found.Curve + 1);
  if (found.Other >= 0) head += ", " + std::to_string(found.Other + 1);
  head += "]";
  if (found.Comparison >= 0 || found.OtherComparison >= 0) {
    head += ", \"comparisons\": [" + std::to_string(std::max(found.Comparison, 0) + 1);
    if (found.Other >= 0) head += ", " + std::to_string(std::max(found.OtherComparison, 0) + 1);
    head += "]";
  }
  const char* direction = DirectionName(found.Kind, found.Direction);
  if (found.Kind == TPointKind::Axis) head += std::string(", \"axis\": \"") + direction + "\"";
  if (found.Kind == TPointKind::Extreme) head += std::string(", \"tangent\": \"") + direction + "\"";
  return head;
}

} // namespace

// Fixed decimals from many down to none, then tens, hundreds and so on: the
// first rounding at which every number of the box rounds alike is the finest
// the box settles. A box too wide to settle its first digit is shown by the
// shortest decimal inside it after a "~".
std::string GuaranteedDigits(const TInterval& x) {
  const Extended centre = Centre(x);
  for (int decimals = 30; decimals >= -30; --decimals) {
    const Extended unit = std::pow(10.0L, static_cast<Extended>(-decimals));
    const std::string text =
        decimals >= 0 ? Format("%.*Lf", decimals, centre) : Format("%.*Lf", 0, std::nearbyint(centre / unit) * unit);
    const Extended value = std::strtold(text.c_str(), nullptr);
    if (!(value - unit / 2 <= x.Lo && x.Hi <= value + unit / 2)) continue;
    // A box so wide that not even its first digit is settled.
    if (value == 0 && !Interval::Contains(x, 0.0L)) break;
    return Trimmed(text);
  }
  return std::string("~").append(ShortestInside(x));
}

// A box that holds some decimal of p digits holds the decimal of p digits
// nearest its centre, so trying the centre's roundings is enough.
std::string ShortestInside(const TInterval& x) {
  if (Interval::Contains(x, 0.0L)) return "0";
  const Extended centre = Centre(x);
  for (int digits = 1; digits <= 21; ++digits) {
    const std::string text = Format("%.*Le", digits - 1, centre);
    const Extended value = std::strtold(text.c_str(), nullptr);
    if (Interval::Contains(x, value)) return Plain(text);
  }
  return Plain(Format("%.*Le", 20, centre));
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

TPointBox PrintedBox(const TPointBox& box) {
  return {{DoubleBelow(box.X.Lo), DoubleAbove(box.X.Hi)}, {DoubleBelow(box.Y.Lo), DoubleAbove(box.Y.Hi)}};
}

std::string PointLine(const TFoundPoint& point) {
  const TPointBox box = PrintedBox(point.Box);
  return Tabbed({KindName(point.Kind), ShortestInside(box.X), ShortestInside(box.Y),
                 point.Proven ? "proven" : "unproven", RoundTrip(static_cast<double>(box.X.Lo)),
                 RoundTrip(static_cast<double>(box.X.Hi)), RoundTrip(static_cast<double>(box.Y.Lo)),
                 RoundTrip(static_cast<double>(box.Y.Hi))});
}

std::string CurveName(int curve, int comparison) {
  const std::string name = std::to_string(curve + 1);
  return comparison < 0 ? name : name + " (comparison " + std::to_string(comparison + 1) + ")";
}

std::string PieceLine(const TFoundPiece& piece) {
  const std::string curve = CurveName(piece.Curve, piece.Comparison);
  switch (piece.Kind) {
  case TPointKind::Intersection:
    return "curves " + curve + " and " + CurveName(piece.Other, piece.OtherComparison) +
           " share a piece, not points, at " + Bounds(piece.Box);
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
    json += (i ? ",\n  " : "\n  ") + JsonHead(point) + ", \"x\": " + ShortestInside(PrintedBox(point.Box).X) +
            ", \"y\": " + ShortestInside(PrintedBox(point.Box).Y) +
            ", \"proven\": " + (point.Proven ? "true" : "false") + ", \"box\": " + JsonBox(point.Box) + "}";
  }
  json += found.Points.empty() ? "], \"pieces\": [" : "\n], \"pieces\": [";
  for (std::size_t i = 0; i < found.Pieces.size(); ++i) {
    const TFoundPiece& piece = found.Pieces[i];
    json += (i ? ",\n  " : "\n  ") + JsonHead(piece) + ", \"box\": " + JsonBox(piece.Box) + "}";
  }
  json += found.Pieces.empty() ? "]}\n" : "\n]}\n";
  return json;
}

std::string CoordinatesText(const TPointBox& box) {
  return "x = " + GuaranteedDigits(box.X) + ", y = " + GuaranteedDigits(box.Y);
}
