/*
 * Turns a raster into a QImage copy or a file, and a session into a vector file. Both savers
 * report by text, an empty one meaning success, and give the writer's own words a closing full
 * stop. SaveVectorPicture returns nothing at all for other extensions, so a caller can tell that
 * case from a failure.
 */
#include "gui/picture_file.h"

#include <utility>

#include "plane/raster.h"
#include "render/image_file.h"
#include "render/points_output.h"
#include "scan/aspect.h"
#include "session/safe_file.h"
#include "vector/vector_format.h"

QImage RasterImage(const TRaster& raster) {
  if (raster.Bits() == nullptr) return {};
  // This QImage only borrows the raster's bytes; the conversion to RGB makes the copy that can
  // outlive the raster.
  return QImage(raster.Bits(), raster.Width(), raster.Height(), static_cast<qsizetype>(raster.BytesPerLine()),
                QImage::Format_BGR888)
      .convertToFormat(QImage::Format_RGB888);
}

QString SavePicture(const TRaster& raster, const QString& path) {
  const std::string name = path.toStdString();
  TImageFormat format;
  if (name == "-" || !ImageFormatFor(name, format))
    return QStringLiteral("Cannot save as %1: the name must end in .png, .ppm, .bmp, .jpg, .jpeg, .svg or .pdf.")
        .arg(path);
  // The renderer's own encoders, so that both programs write the same file.
  const std::string bytes = EncodeImage(raster, format);
  // Returning here leaves an existing file untouched.
  if (bytes.empty()) return QStringLiteral("Cannot encode the picture for %1.").arg(path);
  const std::string problem = WriteFileSafely(name, bytes);
  return problem.empty() ? QString() : QString::fromStdString(problem) + u'.';
}

bool IsVectorPath(const QString& path) { return VectorFormatOf(path.toStdString()).has_value(); }

std::optional<QString> SaveVectorPicture(const TSession& session, const QString& path, std::stop_token stop,
                                         const TVectorProgress& progress, bool coordinates,
                                         const TPointsFound* points) {
  const std::string name = path.toStdString();
  if (!VectorFormatOf(name)) return std::nullopt;
  std::optional<TVectorLayer> markers;
  // Markers are placed over the window AspectWindow gives, and points found earlier spare the
  // search.
  if (session.ShowPoints)
    markers = MarkerLayer(points ? *points : SessionPoints(session),
                          PointWindowOf(AspectWindow(session.Aspect, session.Window, session.Width, session.Height),
                                        session.Width, session.Height),
                          coordinates);
  // The search above is not given the stop, so a request made during it is noticed here.
  if (stop.stop_requested()) return QString::fromStdString("'" + name + "' not written: stopped.");
  const std::string problem =
      SaveVectorPicture(session, name, 0, std::move(stop), progress, markers ? &*markers : nullptr);
  return problem.empty() ? QString() : QString::fromStdString(problem) + u'.';
}
