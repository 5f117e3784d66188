#include "picture.h"

#include <algorithm>
#include <cstring>
#include <tmmintrin.h>
#include <utility>

#include "engine/arith_fault.h"
#include "engine/messages.h"
#include "engine/relation.h"
#include "render/image_file.h"
#include "scan/certified_scan.h"
#include "scan/redraw.h"
#include "vector/picture_recorder.h"
#include "vector/vector_format.h"
#include "vector/vector_writer.h"

namespace {

// Writes each row's marks into the raster and notes what each mark makes of
// its pixel. A region's inside is shaded over what is below; the other marks
// carry colours only, so a certified pixel's use is read back from its
// colour: the curve's own is a proven pixel, the halfway colour a possible
// one, and any other colour of a region is its inside. (For a colour so near
// white that these coincide, the proven use wins.)
class TUseSink : public TRowSink {
public:
  TUseSink(TDraw2D& draw2D, std::vector<TPixelUse>& uses, int width, const TCurve& curve, TDrawMode mode)
      : Draw2D(draw2D), Uses(uses), Width(width), Colour(curve.Colour), Possible(PossibleColour(curve.Colour)),
        Mode(mode), ProgressMarks(mode == TDrawMode::SignChange && curve.AxesStyle != TAxesStyle::Paper) {}

  void Row(const TRowMarks& marks) override {
    ApplyMarks(Draw2D, marks);
    // A sign-change row begins with its two progress marks, which no curve made.
    const std::size_t first = ProgressMarks ? std::min<std::size_t>(2, marks.Pixels.size()) : 0;
    for (std::size_t k = first; k < marks.Pixels.size(); ++k) {
      const TPixelMark& mark = marks.Pixels[k];
      Uses[static_cast<std::size_t>(mark.Row) * static_cast<std::size_t>(Width) +
           static_cast<std::size_t>(mark.Column)] = UseOf(mark);
    }
  }

private:
  TPixelUse UseOf(const TPixelMark& mark) const {
    if (mark.Shade) return TPixelUse::Region;
    const TRgb colour = mark.Colour;
    if (Mode == TDrawMode::SignChange || colour == Colour) return TPixelUse::Curve;
    if (colour == Possible || Mode != TDrawMode::Region) return TPixelUse::Possible;
    return TPixelUse::Region;
  }

  TDraw2D& Draw2D;
  std::vector<TPixelUse>& Uses;
  int Width;
  TRgb Colour, Possible;
  TDrawMode Mode;
  bool ProgressMarks;
};

// The mode the scan will decide the curve's pixels in: an inequality is a
// region whatever the curve says, and a curve marked Region that is none is
// drawn certified.
TDrawMode DrawnMode(const TCurve& curve) {
  if (ReadRelation(curve.Equation).IsRegion()) return TDrawMode::Region;
  return curve.Mode == TDrawMode::Region ? TDrawMode::Certified : curve.Mode;
}

// A fresh raster, all zero bytes, made white: white's three bytes are
// equal, so each row is one run of 255 (the padding stays zero).
void FillWhite(TRaster& raster) {
  const std::size_t row = 3 * static_cast<std::size_t>(raster.Width());
  for (int y = 0; y < raster.Height(); ++y) std::memset(raster.ScanLine(y), 255, row);
}

// Copies `bytes` bytes of pixels, a multiple of three, swapping each pixel's
// first and third byte.
void SwapRedBlue(const std::uint8_t* __restrict in, std::uint8_t* __restrict out, std::size_t bytes) {
  for (std::size_t k = 0; k < bytes; k += 3) {
    out[k] = in[k + 2];
    out[k + 1] = in[k + 1];
    out[k + 2] = in[k];
  }
}

// The same five pixels at a time, sixteen bytes read and written of which the
// last is written again by the next five, for as long as the row holds
// sixteen more. Returns the bytes done, a multiple of three. The copy to the
// picture's array is most of what a picture costs past its scan, so it is
// worth the instruction set's byte shuffle.
__attribute__((target("ssse3"))) std::size_t SwapRedBlueShuffled(const std::uint8_t* in, std::uint8_t* out,
                                                                 std::size_t bytes) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  std::size_t k = 0;
  for (; k + 16 <= bytes; k += 15) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_shuffle_epi8(pixels, order));
  }
  return k;
}

} // namespace

TPicture::TPicture(const TWindow& window, int width, int height, TAspect aspect) {
  Session_.Window = window;
  Session_.Width = width;
  Session_.Height = height;
  Session_.Aspect = aspect;
  Drawn = AspectWindow(aspect, window, width, height);
  Draw2D.SetPlaneSize(width, height);
  FillWhite(Draw2D.Image1);
  Uses_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), TPixelUse::Untouched);
}

TScanResult TPicture::Add(const TCurve& curve, int threads, std::stop_token stop) {
  std::fill(Uses_.begin(), Uses_.end(), TPixelUse::Untouched);
  TUseSink uses(Draw2D, Uses_, Session_.Width, curve, DrawnMode(curve));
  // As DrawCurve draws, but with the uses noted as the marks land and no
  // cells kept for them, which only a recorder of shapes needs.
  TScanResult result;
  try {
    TScanPlan plan = PrepareScan(Draw2D, curve, Drawn);
    plan.Threads = threads;
    result = RunScan(plan, uses, std::move(stop));
  } catch (const TArithFault& fault) {
    result.End = TScanEnd::Fault;
    result.Fault = fault.Kind();
  }
  const bool refused = result.End == TScanEnd::Message && MessageKindOf(result.Message) == TMessageKind::Text;
  if (!refused && result.End != TScanEnd::Stopped) Session_.Curves.push_back(curve);
  return result;
}

void TPicture::WriteRgb(std::uint8_t* out) const {
  const TRaster& raster = Draw2D.Image1;
  const std::size_t bytes = 3 * static_cast<std::size_t>(raster.Width());
  const bool shuffles = __builtin_cpu_supports("ssse3");
  for (int y = 0; y < raster.Height(); ++y) {
    std::uint8_t* row = out + bytes * static_cast<std::size_t>(y);
    const std::size_t done = shuffles ? SwapRedBlueShuffled(raster.ScanLine(y), row, bytes) : 0;
    SwapRedBlue(raster.ScanLine(y) + done, row + done, bytes - done);
  }
}

std::string TPicture::Encode(const std::string& path, int threads, std::stop_token stop, std::string& problem) const {
  std::string bytes;
  if (const std::optional<TVectorFormat> vector = VectorFormatOf(path)) {
    // The shapes are recorded while the curves are drawn, so they are drawn
    // again, each ending where it ended before.
    TDraw2D again;
    again.SetPlaneSize(Session_.Width, Session_.Height);
    again.FillPlane(255, 255, 255);
    TPictureRecorder recorder;
    for (const TCurve& curve : Session_.Curves) {
      if (recorder.Draw(again, curve, Drawn, threads, stop).End == TScanEnd::Stopped) return {};
    }
    bytes = EncodeVectorPicture(recorder.Picture(), *vector);
  } else if (TImageFormat format; ImageFormatFor(path, format)) {
    bytes = EncodeImage(Draw2D.Image1, format);
  } else {
    problem = "cannot write '" + path + "': the file name must end in .png, .ppm, .svg or .pdf";
    return {};
  }
  if (bytes.empty()) problem = "cannot write '" + path + "': the picture could not be encoded";
  return bytes;
}
