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
