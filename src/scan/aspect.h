#pragma once
// The window's aspect: as given, or widened so that a world unit is as long
// across as up.
#include "scan/curve.h"

enum class TAspect { Free, Equal };

// The window widened about its centre on the axis with fewer world units per
// pixel, so that (XMax - XMin) / width = (YMax - YMin) / height: -2..2 by -1..1
// on 500 x 500 becomes -2..2 by -2..2. The widened ends are formed in extended
// precision and stored once. A window that is already so, an empty, reversed or
// non-finite range, a raster without pixels, or ends that would overflow the
// doubles give the window as it is, so that the Start meets it as given.
TWindow EqualAspectWindow(const TWindow& window, int width, int height);

// The window a drawing uses under the aspect.
inline TWindow AspectWindow(TAspect aspect, const TWindow& window, int width, int height) {
  return aspect == TAspect::Equal ? EqualAspectWindow(window, width, height) : window;
}
