#include "vector/vector_writer.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "plane/pixel_font.h"
#include "vector/cairo_library.h"

namespace {

// Only called once EncodeVectorPicture has found the library loaded.
const TCairo& Cairo() {
  std::string problem;
  return *LoadedCairo(problem);
}

// The baseline of the pixel font's line, below the line's top.
constexpr double Baseline = FontGlyphTop + FontGlyphRows;

// A region's colour over what is below: a quarter of it, as the raster's
// (c + 3 * below) / 4.
constexpr double ShadeOpacity = 0.25;

// Curve points are kept to an eighth of a pixel: Cairo's own grid is a
// 256th, and the shorter numbers keep the files small.
double Grid(double value) { return std::round(value * 8.0) / 8.0; }

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  } catch (const std::bad_alloc&) { return CAIRO_STATUS_NO_MEMORY; }
}

void SetColour(cairo_t* cr, TRgb colour) {
  Cairo().set_source_rgb(cr, colour.Red / 255.0, colour.Green / 255.0, colour.Blue / 255.0);
}

// Lines of one colour are stroked as one path: the axes' ticks are many.
void StrokeLines(cairo_t* cr, const std::vector<TVectorLine>& lines) {
  if (lines.empty()) return;
  for (const TVectorLine& line : lines) {
    Cairo().move_to(cr, line.From.X, line.From.Y);
    Cairo().line_to(cr, line.To.X, line.To.Y);
  }
  SetColour(cr, lines[0].Colour);
  Cairo().set_line_width(cr, 1.0);
  Cairo().set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  Cairo().stroke(cr);
}

void DrawText(cairo_t* cr, const TVectorText& text) {
  if (text.Opaque) {
    SetColour(cr, text.Brush);
    Cairo().rectangle(cr, text.X, text.Y, TCanvas::TextWidth(text.Text), FontLineHeight);
    Cairo().fill(cr);
  }
  SetColour(cr, text.Colour);
  Cairo().move_to(cr, text.X, text.Y + Baseline);
  Cairo().show_text(cr, text.Text.c_str());
  Cairo().new_path(cr);
}

// Rectangles of one colour go into one path, filled once; shading ones at a
// quarter's opacity, so that what lies below shows through as on the raster.
// They never overlap, so filling them by colour keeps the picture.
void FillRects(cairo_t* cr, const std::vector<TPixelRect>& rects) {
  std::vector<bool> done(rects.size(), false);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (done[i]) continue;
    for (std::size_t j = i; j < rects.size(); ++j)
      if (!done[j] && rects[j].Colour == rects[i].Colour && rects[j].Shade == rects[i].Shade) {
        Cairo().rectangle(cr, rects[j].Left, rects[j].Top, rects[j].Width, rects[j].Height);
        done[j] = true;
      }
    const TRgb colour = rects[i].Colour;
    if (rects[i].Shade)
      Cairo().set_source_rgba(cr, colour.Red / 255.0, colour.Green / 255.0, colour.Blue / 255.0, ShadeOpacity);
    else
      SetColour(cr, colour);
    Cairo().fill(cr);
  }
}

// The curve's marked cells without a crossing: a column of them is stroked
// down its middle, 1 wide with butt ends, which covers exactly its pixels in
// half the numbers a filled rectangle takes; wider ones are filled.
void DrawSquares(cairo_t* cr, const std::vector<TPixelRect>& squares, TRgb colour) {
  std::vector<TPixelRect> wide;
  bool stroked = false;
  for (const TPixelRect& square : squares) {
    if (square.Width != 1) {
      wide.push_back(square);
      continue;
    }
    Cairo().move_to(cr, square.Left + 0.5, square.Top);
    Cairo().line_to(cr, square.Left + 0.5, square.Top + square.Height);
    stroked = true;
  }
  if (stroked) {
    SetColour(cr, colour);
    Cairo().set_line_width(cr, 1.0);
    Cairo().set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    Cairo().stroke(cr);
  }
  FillRects(cr, wide);
}

void StrokePolylines(cairo_t* cr, const std::vector<TPolyline>& lines, TRgb colour) {
  if (lines.empty()) return;
  for (const TPolyline& line : lines) {
    Cairo().move_to(cr, Grid(line.Points[0].X), Grid(line.Points[0].Y));
    for (std::size_t k = 1; k < line.Points.size(); ++k)
      Cairo().line_to(cr, Grid(line.Points[k].X), Grid(line.Points[k].Y));
    if (line.Closed) Cairo().close_path(cr);
  }
  SetColour(cr, colour);
  Cairo().set_line_width(cr, 1.0);
  Cairo().set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Cairo().set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Cairo().stroke(cr);
}

using TTextKey = std::tuple<int, int, std::string, std::uint8_t, std::uint8_t, std::uint8_t>;

TTextKey KeyOf(const TVectorText& text) {
  return {text.X, text.Y, text.Text, text.Colour.Red, text.Colour.Green, text.Colour.Blue};
}

// The axes' marks in order, except that lines wait to be stroked together
// until the colour changes or an opaque text would cover them: lines and
// transparent texts of one colour look the same in any order. A transparent
// text that a later layer writes again is left to that layer: its copies'
// smoothed edges would add up to a bold text.
void DrawAxes(cairo_t* cr, const std::vector<TAxisMark>& marks, const std::set<TTextKey>& writtenLater) {
  std::vector<TVectorLine> lines;
  for (const TAxisMark& mark : marks) {
    const auto* line = std::get_if<TVectorLine>(&mark);
    const auto* text = std::get_if<TVectorText>(&mark);
    if (text && !text->Opaque && writtenLater.count(KeyOf(*text))) continue;
    const TRgb colour = line ? line->Colour : text->Colour;
    if (!lines.empty() && (colour != lines[0].Colour || (text && text->Opaque))) {
      StrokeLines(cr, lines);
      lines.clear();
    }
    if (line)
      lines.push_back(*line);
    else
      DrawText(cr, *text);
  }
  StrokeLines(cr, lines);
}

void DrawLayer(cairo_t* cr, const TVectorLayer& layer, const std::set<TTextKey>& writtenLater) {
  DrawAxes(cr, layer.Axes, writtenLater);
  FillRects(cr, layer.Rects);
  StrokePolylines(cr, layer.Polylines, layer.CurveColour);
  DrawSquares(cr, layer.Squares, layer.CurveColour);
}

cairo_surface_t* CreateSurface(TVectorFormat format, std::string& bytes, double width, double height) {
  if (format == TVectorFormat::Pdf) {
    cairo_surface_t* surface = Cairo().pdf_surface_create_for_stream(Append, &bytes, width, height);
    Cairo().pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "implicurve");
    return surface;
  }
  cairo_surface_t* surface = Cairo().svg_surface_create_for_stream(Append, &bytes, width, height);
  Cairo().svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
  return surface;
}

} // namespace

std::string VectorWriterProblem() {
  std::string problem;
  LoadedCairo(problem);
  return problem;
}

std::string EncodeVectorPicture(const TVectorPicture& picture, TVectorFormat format) {
  if (!VectorWriterProblem().empty()) return {};
  std::string bytes;
  cairo_surface_t* surface = CreateSurface(format, bytes, picture.Width, picture.Height);
  cairo_t* cr = Cairo().create(surface);
  Cairo().set_source_rgb(cr, 1.0, 1.0, 1.0);
  Cairo().paint(cr);
  Cairo().select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  Cairo().set_font_size(cr, VectorFontSize);
  // The texts each layer's successors write, from the last layer back.
  std::vector<std::set<TTextKey>> writtenLater(picture.Layers.size());
  for (std::size_t i = picture.Layers.size(); i-- > 1;) {
    writtenLater[i - 1] = writtenLater[i];
    for (const TAxisMark& mark : picture.Layers[i].Axes)
      if (const auto* text = std::get_if<TVectorText>(&mark)) writtenLater[i - 1].insert(KeyOf(*text));
  }
  StrokeLines(cr, picture.Grid);
  for (std::size_t i = 0; i < picture.Layers.size(); ++i) DrawLayer(cr, picture.Layers[i], writtenLater[i]);
  const bool drawn = Cairo().status(cr) == CAIRO_STATUS_SUCCESS;
  Cairo().destroy(cr);
  Cairo().surface_finish(surface);
  const bool written = drawn && Cairo().surface_status(surface) == CAIRO_STATUS_SUCCESS;
  Cairo().surface_destroy(surface);
  return written ? bytes : std::string();
}
