#pragma once
// The plane's raster on a screen of a device pixel ratio: one raster pixel
// per device pixel, so that curves are as sharp as the screen allows, with
// the axes' marks and texts blown up to keep their look.

struct TRasterScale {
  int Width = 0, Height = 0; // the raster, in device pixels
  double Ratio = 1.0;        // raster pixels per logical pixel
  int Marks = 1;             // the axes' marks and texts at this many times their size
};

// The raster for a plane of width x height logical pixels at the ratio:
// each side times the ratio, rounded; ratio 1 when a side would pass
// MaxRasterSide (session.h) or the ratio is not a number above 0.
TRasterScale ScaleForRatio(int width, int height, double ratio);

// A raster side back in logical pixels.
int LogicalSide(int rasterSide, double ratio);
