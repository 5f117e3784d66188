#pragma once
// Certified pictures: every pixel of the raster is decided by interval
// arithmetic over its true box, so what it shows is true of the equation.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>

#include "certify/band_pool.h"
#include "engine/logic_program.h"
#include "engine/postfix.h"
#include "engine/variables.h"

enum class TPixelClass : std::uint8_t {
  Empty,    // f has no zero in the box
  Possible, // neither excluded nor proven after refining
  Proven,   // f certainly has a zero in the box
  Inside,   // a region's relation holds on the whole box (logic_decider.h)
};

struct TCertifyRequest {
  TPostfixProgram Program; // compiled by CompilePostfix without a message
  TVariables Params;       // ParamT..ParamN used; VarX and VarY ignored
  double XMin, XMax, YMin, YMax;
  int Width, Height;    // raster size, 1..16384 each
  int Threads = 1;      // bands decided side by side; 0: one per core
  int Region = 0;       // 0: the curve f = 0; -1, +1: the region f < 0, f > 0 (logic_decider.h)
  bool OrEqual = false; // with Region: f <= 0 or f >= 0 instead
  // With steps: the region of this relation, whatever Program and Region say
  // (logic_decider.h). Shared, not copied, by the requests and deciders made
  // from this one: a relation may hold thousands of comparisons.
  std::shared_ptr<const TLogicProgram> Logic{};

  bool IsLogic() const { return Logic && !Logic->Steps.empty(); }
  bool IsRegion() const { return Region != 0 || IsLogic(); }
};

using TCertifiedRowSink = std::function<void(int row, std::span<const TPixelClass> classes)>;

// Decides every pixel, a band of consecutive rows at a time, and hands the
// rows to `row` strictly in order from row 0 (top) to Height - 1: a band's
// rows go over one after the other once the whole band is decided, so the
// first row arrives only with its band, and as soon as the band is decided,
// even while the calling thread is deciding a later one. Pixel (c, r) is the closed box [x1 + (x2-x1)c/W, x1 + (x2-x1)(c+1)/W] x
// [y2 - (y2-y1)(r+1)/H, y2 - (y2-y1)r/H] with x1 = XMin, x2 = XMax, y1 = YMin,
// y2 = YMax. A point where f is not defined is no zero; values beyond the
// double range are bounds like others: no message, no fault. A program that
// the evaluator refuses as ill-formed gives Empty everywhere. Returns false
// when `stop` was requested, within 0.1 s of the request, having handed over
// only whole bands. With several threads, bands are decided ahead on them
// (the workers' helpers; fewer workers leave fewer, down to the caller's
// alone, which decides bands too while it waits); the rows still
// reach `row` in order, on the calling thread. Raises nothing but
// std::bad_alloc.
bool CertifyPicture(const TCertifyRequest& request, const TCertifiedRowSink& row, std::stop_token stop,
                    TWorkerPool& workers = SharedWorkers());
