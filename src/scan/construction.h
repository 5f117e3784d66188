#pragma once
// The Start command: read the panel, set the world, draw the axes, compile the
// equation and scan the raster row by row, plotting where f changes sign.
#include <string>

class TDraw2D;
class TScanHost;

// Runs one Start on the plane. Ends after the last row, after showing an
// error box through the host, or by a TArithFault thrown to the caller (the
// command's top level shows the fault box). EquationText receives the
// equation text. Every scan is finite: at most raster-width cells per row and
// raster-height rows. The rows are evaluated on `threads` threads (0: one
// per core), the host still called on this one, row after row.
void Construction(TDraw2D& Draw2D, std::string& EquationText, TScanHost& host, int threads = 0);
