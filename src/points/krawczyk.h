#pragma once
// The interval Newton test of Krawczyk on a system of two equations: with c
// the box's centre, J the Jacobian over the box and Y an approximate inverse
// of J at c, K = c - Y F(c) + (I - Y J)(box - c) holds every zero the box
// holds. K inside the box's interior proves that the box holds exactly one.
#include "points/point_system.h"

// K of the box; false where the system is not continuously differentiable on
// the box, F(c) is not defined, or the Jacobian at the centre is singular.
bool KrawczykImage(const TPointSystem& system, const TPointBox& box, TPointBox& image);

// True when the box holds exactly one zero of the system.
bool ProvesUnique(const TPointSystem& system, const TPointBox& box);

// For a box that holds exactly one zero: a box within it that still holds
// the zero, narrowed by repeating the test until each side is at most the
// target width or narrows no further.
TPointBox Narrow(const TPointSystem& system, TPointBox box, Extended targetX, Extended targetY);

// What one look at a box tells of the system's zeros in it.
enum class TBoxVerdict : unsigned char {
  Unsure, // the box may hold any number of zeros
  None,   // the box surely holds none
  Unique, // the box holds exactly one
  Broken, // the system is not continuously differentiable on the box: nothing said
  Stuck,  // Unsure, and some curve may be singular in the box (CurveMaySingular)
};

// The Krawczyk test with its exclusions on one linearization of the box: no
// zero where some equation's enclosure or mean value form over the box
// leaves out 0, or where K misses the box (every zero of the box lies in K).
TBoxVerdict Examine(const TPointSystem& system, const TPointBox& box);
