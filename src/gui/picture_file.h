#pragma once
// The picture leaving the program: as a file or as a clipboard image.
#include <QImage>
#include <QString>

class TRaster;

// A copy of the raster's pixels.
QImage RasterImage(const TRaster& raster);

// Writes the raster in the format its extension names, in any case: .png and
// .ppm exactly as implicurve-render writes them, .bmp and .jpg/.jpeg through
// Qt's writers. An existing file is replaced only by a complete one. Returns
// an empty text, or what went wrong.
QString SavePicture(const TRaster& raster, const QString& path);

// The file dialog's filter for the formats above.
inline constexpr const char* PictureFilter =
    "PNG picture (*.png);;PPM picture (*.ppm);;BMP picture (*.bmp);;JPEG picture (*.jpg *.jpeg)";
