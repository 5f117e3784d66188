#include "scan/certified_scan.h"

#include <algorithm>

#include "certify/certify.h"
#include "certify/coarse_picture.h"
#include "engine/messages.h"

TRgb PossibleColour(TRgb colour) {
  auto halfway = [](std::uint8_t c) { return static_cast<std::uint8_t>((c + 255) / 2); };
  return {halfway(colour.Red), halfway(colour.Green), halfway(colour.Blue)};
}

TRgb RegionColour(TRgb colour) { return Shaded(colour, {255, 255, 255}); }

namespace {

// The marks of certified rows. Without coarse looks a row marks every pixel
// that is not Empty, an Inside one shading the pixel below. With them, Shown
// keeps what the looks drew: a look marks only the pixels it changes, and any
// later row also puts back the colour under a pixel drawn before that turns
// out Empty, so that the raster ends exactly as one pass over it would leave
// it. An Inside pixel may then be marked more than once, so each mark holds
// the shade over the colour under it, taken once, never over a look's.
class TCertifiedMarks {
public:
  TCertifiedMarks(const TScanPlan& plan, bool coarse) : Plan_(plan), Possible_(PossibleColour(plan.Colour)) {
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
      Marks_.Pixels.push_back(Mark(static_cast<std::int32_t>(column), row, now, first + column));
    }
    return !preview || !Marks_.Pixels.empty();
  }

  const TRowMarks& Marks() const { return Marks_; }

private:
  // The mark of a pixel of class `now` at index `at` of the raster.
  TPixelMark Mark(std::int32_t column, int row, TPixelClass now, std::size_t at) const {
    switch (now) {
    case TPixelClass::Empty: return {column, row, (*Plan_.Under)[at]};
    case TPixelClass::Proven: return {column, row, Plan_.Colour};
    case TPixelClass::Inside:
      if (Shown_.empty()) return {column, row, Plan_.Colour, true};
      return {column, row, Shaded(Plan_.Colour, (*Plan_.Under)[at])};
    case TPixelClass::Possible: break;
    }
    return {column, row, Possible_};
  }

  const TScanPlan& Plan_;
  const TRgb Possible_;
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
  TCertifyRequest request{plan.Program, plan.Start, plan.XMin,   plan.XMax,   plan.YMin,
                          plan.YMax,    plan.Width, plan.Height, plan.Threads};
  request.Logic = plan.Logic; // set for regions only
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
