#pragma once
// The picture leaving the program: as a file or as a clipboard image.
#include <optional>
#include <stop_token>

#include <QImage>
#include <QString>

#include "vector/vector_file.h"

class TRaster;
struct TPointsFound;
struct TSession;

// A copy of the raster's pixels.
QImage RasterImage(const TRaster& raster);

// Writes the raster in the format its extension names, in any case: .png,
// .ppm, .bmp and .jpg/.jpeg exactly as implicurve-render writes them. An
// existing file is replaced only by a complete one. Returns an empty text, or
// what went wrong (a JPEG when libjpeg-turbo cannot be loaded among them).
QString SavePicture(const TRaster& raster, const QString& path);

// Whether the path names .svg or .pdf, in any case.
bool IsVectorPath(const QString& path);

// The session's picture as shapes, when the path names .svg or .pdf (in any
// case): the curve list drawn again over the session's window, headless, and
// recorded (vector_file.h), with the stop and the progress given, and with the
// points' markers over it when the session shows them (and their coordinates
// beside them when asked): the points given, found over the session's window,
// or else searched here. Nothing when the path names another format; else an
// empty text, or what went wrong ("… not written: stopped." after a stop).
std::optional<QString> SaveVectorPicture(const TSession& session, const QString& path, std::stop_token stop = {},
                                         const TVectorProgress& progress = {}, bool coordinates = false,
                                         const TPointsFound* points = nullptr);

// The file dialog's filter for the formats above.
inline constexpr const char* PictureFilter =
    "PNG picture (*.png);;PPM picture (*.ppm);;BMP picture (*.bmp);;JPEG picture (*.jpg *.jpeg);;"
    "SVG picture (*.svg);;PDF document (*.pdf)";
