#include "gui/picture_file.h"

#include <QBuffer>
#include <QFileInfo>

#include "plane/raster.h"
#include "render/image_file.h"
#include "session/safe_file.h"
#include "vector/vector_file.h"
#include "vector/vector_format.h"

QImage RasterImage(const TRaster& raster) {
  if (raster.Bits() == nullptr) return {};
  return QImage(raster.Bits(), raster.Width(), raster.Height(), static_cast<qsizetype>(raster.BytesPerLine()),
                QImage::Format_BGR888)
      .convertToFormat(QImage::Format_RGB888);
}

namespace {

// The picture encoded by Qt's writer for a format; empty if it fails.
std::string EncodeWithQt(const TRaster& raster, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!RasterImage(raster).save(&buffer, format)) return {};
  return bytes.toStdString();
}

} // namespace

QString SavePicture(const TRaster& raster, const QString& path) {
  const std::string name = path.toStdString();
  std::string bytes;
  TImageFormat format;
  if (name != "-" && ImageFormatFor(name, format)) {
    bytes = EncodeImage(raster, format);
  } else {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const char* qtFormat = suffix == u"bmp" ? "BMP" : (suffix == u"jpg" || suffix == u"jpeg") ? "JPEG" : nullptr;
    if (qtFormat == nullptr)
      return QStringLiteral("Cannot save as %1: the name must end in .png, .ppm, .bmp, .jpg, .jpeg, .svg or .pdf.")
          .arg(path);
    bytes = EncodeWithQt(raster, qtFormat);
  }
  if (bytes.empty()) return QStringLiteral("Cannot encode the picture for %1.").arg(path);
  const std::string problem = WriteFileSafely(name, bytes);
  return problem.empty() ? QString() : QString::fromStdString(problem) + u'.';
}

std::optional<QString> SaveVectorPicture(const TSession& session, const QString& path) {
  const std::string name = path.toStdString();
  if (!VectorFormatOf(name)) return std::nullopt;
  const std::string problem = SaveVectorPicture(session, name);
  return problem.empty() ? QString() : QString::fromStdString(problem) + u'.';
}
