#include "certified_scan.h"

#include "certify.h"
#include "messages.h"

TRgb PossibleColour(TRgb colour) {
  auto halfway = [](std::uint8_t c) { return static_cast<std::uint8_t>((c + 255) / 2); };
  return {halfway(colour.Red), halfway(colour.Green), halfway(colour.Blue)};
}

TRgb RegionColour(TRgb colour) {
  auto lighter = [](std::uint8_t c) { return static_cast<std::uint8_t>((c + 3 * 255) / 4); };
  return {lighter(colour.Red), lighter(colour.Green), lighter(colour.Blue)};
}

TScanResult RunCertifiedScan(const TScanPlan& plan, TRowSink& sink, std::stop_token stop) {
  TScanResult result;
  result.Vars = plan.Start;
  if (!plan.CompileMessage.empty() || !plan.WellFormed) {
    result.End = TScanEnd::Message;
    result.Message = plan.CompileMessage.empty() ? Messages::EvalBadExpression : plan.CompileMessage;
    return result;
  }
  const TCertifyRequest request{plan.Program, plan.Start,  plan.XMin,   plan.XMax,   plan.YMin,
                                plan.YMax,    plan.Width,  plan.Height, plan.Threads, plan.RegionSign};
  const TRgb possible = PossibleColour(plan.Colour);
  const TRgb inside = RegionColour(plan.Colour);
  TRowMarks marks;
  const bool finished = CertifyPicture(
      request,
      [&](int row, std::span<const TPixelClass> classes) {
        marks.Row = row;
        marks.Pixels.clear();
        for (std::size_t column = 0; column < classes.size(); ++column) {
          if (classes[column] == TPixelClass::Empty) continue;
          const TPixelClass pixel = classes[column];
          const TRgb colour = pixel == TPixelClass::Proven   ? plan.Colour
                              : pixel == TPixelClass::Inside ? inside
                                                             : possible;
          marks.Pixels.push_back({static_cast<std::int32_t>(column), row, colour});
        }
        ++result.RowsBegun;
        sink.Row(marks);
      },
      stop);
  if (!finished) result.End = TScanEnd::Stopped;
  return result;
}
