#include "picture_file.h"

#include <QFileInfo>
#include <QSaveFile>

#include "image_file.h"
#include "raster.h"

QImage RasterImage(const TRaster& raster) {
  if (raster.Bits() == nullptr) return {};
  return QImage(raster.Bits(), raster.Width(), raster.Height(), static_cast<qsizetype>(raster.BytesPerLine()),
                QImage::Format_BGR888)
      .convertToFormat(QImage::Format_RGB888);
}

QString SavePicture(const TRaster& raster, const QString& path) {
  TImageFormat format;
  if (ImageFormatFor(path.toStdString(), format)) {
    if (WriteImage(raster, path.toStdString(), format)) return {};
    return QStringLiteral("Cannot write %1.").arg(path);
  }
  const QString suffix = QFileInfo(path).suffix().toLower();
  const char* qtFormat = suffix == u"bmp" ? "BMP" : (suffix == u"jpg" || suffix == u"jpeg") ? "JPEG" : nullptr;
  if (qtFormat == nullptr)
    return QStringLiteral("Cannot save as %1: the name must end in .png, .ppm, .bmp, .jpg or .jpeg.").arg(path);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !RasterImage(raster).save(&file, qtFormat) || !file.commit())
    return QStringLiteral("Cannot write %1.").arg(path);
  return {};
}
