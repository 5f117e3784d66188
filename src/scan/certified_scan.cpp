#include "scan/certified_scan.h"

#include <algorithm>

#include "certify/certify.h"
#include "certify/coarse_picture.h"
#include "engine/messages.h"

TRgb PossibleColour(TRgb colour) {
  auto halfway = [](std::uint8_t c) { return static_cast<std::uint8_t>((c + 255) / 2); };
  return {halfway(colour.Red), halfway(colour.Green), halfway(colour.Blue)};
}

TRgb RegionColour(TRgb colour) {
  auto lighter = [](std::uint8_t c) { return static_cast<std::uint8_t>((c + 3 * 255) / 4); };
  return {lighter(colour.Red), lighter(colour.Green), lighter(colour.Blue)};
}

namespace {

// The marks of certified rows. Without coarse looks a row marks every pixel
// that is not Empty. With them, Shown keeps what the looks drew: a look marks
// only the pixels it changes, and any later row also puts back the colour
// under a pixel drawn before that turns out Empty, so that the raster ends
// exactly as one pass over it would leave it.
class TCertifiedMarks {
public:
  TCertifiedMarks(const TScanPlan& plan, bool coarse)
      : Plan_(plan), Possible_(PossibleColour(plan.Colour)), Inside_(RegionColour(plan.Colour)) {
    if (coarse)
      Shown_.assign(static_cast<std::size_t>(plan.Width) * static_cast<std::size_t>(plan.Height), TPixelClass::Empty);
  }

  // The marks of the row's pixels; false when a look changes none of them.
  bool Row(int row, std::span<const TPixelClass> classes, bool preview) {
    Marks_.Row = row;
    Marks_.Preview = preview;
    Marks_.Pixels.clear();
    const std::size_t first = static_cast<std::size_t>(row) * classes.size();
    if (preview && std::equal(classes.begin(), classes.end(), Shown_.begin() + static_cast<std::ptrdiff_t>(first)))
      return false;
    for (std::size_t column = 0; column < classes.size(); ++column) {
      const TPixelClass now = classes[column];
      const TPixelClass shown = Shown_.empty() ? TPixelClass::Empty : Shown_[first + column];
      if (preview ? now == shown : now == TPixelClass::Empty && shown == TPixelClass::Empty) continue;
      if (preview) Shown_[first + column] = now;
      const TRgb colour = now == TPixelClass::Empty ? (*Plan_.Under)[first + column] : Colour(now);
      Marks_.Pixels.push_back({static_cast<std::int32_t>(column), row, colour});
    }
    return !preview || !Marks_.Pixels.empty();
  }

  const TRowMarks& Marks() const { return Marks_; }

private:
  TRgb Colour(TPixelClass pixel) const {
    return pixel == TPixelClass::Proven ? Plan_.Colour : pixel == TPixelClass::Inside ? Inside_ : Possible_;
  }

  const TScanPlan& Plan_;
  const TRgb Possible_, Inside_;
  std::vector<TPixelClass> Shown_; // empty without coarse looks
  TRowMarks Marks_;
};

} // namespace

TScanResult RunCertifiedScan(const TScanPlan& plan, TRowSink& sink, std::stop_token stop) {
  TScanResult result;
  result.Vars = plan.Start;
  if (!plan.CompileMessage.empty() || !plan.WellFormed) {
    result.End = TScanEnd::Message;
    result.Message = plan.CompileMessage.empty() ? Messages::EvalBadExpression : plan.CompileMessage;
    return result;
  }
  const TCertifyRequest request{plan.Program, plan.Start, plan.XMin,   plan.XMax,    plan.YMin,
                                plan.YMax,    plan.Width, plan.Height, plan.Threads, plan.RegionSign};
  const bool coarse =
      plan.Under && plan.Under->size() == static_cast<std::size_t>(plan.Width) * static_cast<std::size_t>(plan.Height);
  TCertifiedMarks marks(plan, coarse);
  const auto width = static_cast<std::size_t>(plan.Width);
  const auto look = [&](std::span<const TPixelClass> classes) {
    for (int row = 0; row < plan.Height; ++row)
      if (marks.Row(row, classes.subspan(static_cast<std::size_t>(row) * width, width), true)) sink.Row(marks.Marks());
  };
  const bool finished =
      (!coarse || CertifyCoarse(request, look, stop)) && CertifyPicture(
                                                             request,
                                                             [&](int row, std::span<const TPixelClass> classes) {
                                                               marks.Row(row, classes, false);
                                                               ++result.RowsBegun;
                                                               sink.Row(marks.Marks());
                                                             },
                                                             stop);
  if (!finished) result.End = TScanEnd::Stopped;
  return result;
}
