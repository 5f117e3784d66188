/*
 * Converts the plane's sides between logical and device pixels, keeping the plain size where
 * scaling is not possible.
 */
#include "gui/raster_scale.h"

#include <algorithm>
#include <cmath>

#include "session/session.h"

TRasterScale ScaleForRatio(int width, int height, double ratio) {
  const TRasterScale unscaled{width, height, 1.0, 1};
  // Written as a negation so that NaN, which fails every comparison, is turned down too.
  if (!(ratio > 0 && ratio <= MaxRasterSide) || ratio == 1.0) return unscaled;
  const double scaledWidth = std::round(width * ratio), scaledHeight = std::round(height * ratio);
  if (scaledWidth > MaxRasterSide || scaledHeight > MaxRasterSide) return unscaled;
  // 800 x 600 at 1.5 gives 1200 x 900 with marks doubled; a ratio below 0.5 would round to 0,
  // hence the max.
  return {static_cast<int>(scaledWidth), static_cast<int>(scaledHeight), ratio,
          std::max(1, static_cast<int>(std::lround(ratio)))};
}

int LogicalSide(int rasterSide, double ratio) { return static_cast<int>(std::lround(rasterSide / ratio)); }
