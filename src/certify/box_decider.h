#pragma once
// Decides single pixels: excluded where the equation's enclosure over a box
// holds no 0, proven where it is continuous on a box and takes both signs at
// points of the closed pixel, or is exactly 0 at one, and otherwise refined by
// quarters.
#include <array>

#include "certify/certify.h"
#include "interval/interval_program.h"

struct TBox {
  TInterval X;
  TInterval Y;
};

// What f shows at a point of a pixel, kept for the pixel's neighbours at the
// corners they share. 0: not yet known.
namespace PointSign {
inline constexpr unsigned char Known = 1;
inline constexpr unsigned char NotAbove = 2;  // f <= 0 there
inline constexpr unsigned char NotBelow = 4;  // f >= 0 there
inline constexpr unsigned char ExactZero = 8; // f defined and exactly 0 there
inline constexpr unsigned char Below = 16;    // f < 0 there
inline constexpr unsigned char Above = 32;    // f > 0 there
} // namespace PointSign

// The signs at a pixel's corners, top left, bottom right, top right, bottom
// left, where f over the corner's edge bounds gives them; a null pointer
// where nothing keeps them.
using TCornerSigns = std::array<unsigned char*, 4>;

// The four quarters of the box: upper left, upper right, lower left, lower
// right.
std::array<TBox, 4> Quarters(const TBox& box);

class TBoxDecider {
public:
  explicit TBoxDecider(const TIntervalProgram& program) : Program_(program) {}

  // What the pixel's whole box shows: Empty, Proven, or Possible, with
  // whether quarters may still decide it and the width of f's enclosure
  // there. outer holds the pixel's true box and inner lies inside it; both
  // are rounded from the box's bounds, which are not extended numbers in
  // general.
  struct TWhole {
    TPixelClass Class;
    bool Refinable;
    Extended Width;
  };
  TWhole DecideWhole(const TBox& outer, const TBox& inner, const TCornerSigns& corners) const;

  // The signs DecideWhole sees first: at the corners and the centre.
  unsigned char CornerSigns(const TBox& outer, const TBox& inner, const TCornerSigns& corners, bool continuous) const {
    return SignsAtPoints(outer, inner, corners, TPoints::CornersAndCentre, continuous, 0);
  }

  // The same from f's enclosure over outer, already found, its mean value
  // form there (null where f has none) and, when not null, what CornerSigns
  // gave, without finding any of them again.
  TWhole DecideWhole(const TBox& outer, const TBox& inner, const TCornerSigns& corners, const TEnclosure& f,
                     const TInterval* meanValue, const unsigned char* cornerSigns) const;

  // The quarters of a pixel that DecideWhole left refinable, down to
  // RefineDepth levels.
  TPixelClass DecideQuarters(const TBox& outer, const TBox& inner, Extended width) const;

  // Both in one, with nothing kept for neighbours: the whole box, and with a
  // depth above 0 its quarters down to RefineDepth levels.
  TPixelClass DecidePixel(const TBox& outer, const TBox& inner, int depth) const;

  // f's enclosure over the box.
  TEnclosure Over(const TBox& box) const { return Program_.Evaluate(box.X, box.Y); }

  // Quarters below the pixel: 4^depth pieces at the deepest level.
  static constexpr int RefineDepth = 3;
  // A quarter whose enclosure keeps more than this share of its parent's
  // width is not refined further.
  static constexpr Extended NoProgress = 0.75L;

private:
  TPixelClass Refine(const TBox& box, const TBox& inner, int depth, Extended parentWidth) const;
  // The signs of f at points of the box within the pixel, added to `seen`
  // (PointSign bits; Known once a point was tried): its corners and centre,
  // or with `middles` the middles of its sides. Stops at a proof.
  enum class TPoints { CornersAndCentre, Middles };
  unsigned char SignsAtPoints(const TBox& box, const TBox& inner, const TCornerSigns& corners, TPoints points,
                              bool continuous, unsigned char seen) const;
  unsigned char SignAt(const TInterval& x, const TInterval& y) const;
  // Whether the signs seen prove a zero in the pixel: an exact 0, or both
  // signs of a function continuous on the box.
  static bool Proves(unsigned char seen, bool continuous);
  // No sign was certain at any point tried.
  static bool NoneCertain(unsigned char seen);
  // The width of f's enclosure over the box the tape ran on, narrowed by the
  // mean value form; false when that form shows no zero.
  bool MayBeZero(TIntervalTape& tape, bool continuous, TInterval values, Extended& width) const;
  static bool MayBeZero(const TInterval* meanValue, TInterval values, Extended& width);
  // DecideWhole past the run over outer: with a tape its mean value form is
  // found when needed, else `meanValue` is it.
  TWhole Whole(const TBox& outer, const TBox& inner, const TCornerSigns& corners, const TEnclosure& f,
               TIntervalTape* tape, const TInterval* meanValue, const unsigned char* cornerSigns) const;
  const TIntervalProgram& Program_;
};
