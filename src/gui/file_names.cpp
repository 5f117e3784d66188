/*
 * Completes the name of a file about to be saved: WithExtension turns to FilterExtension for the
 * chosen filter's extension only when the path has no suffix of its own.
 */
#include "gui/file_names.h"

#include <QFileInfo>
#include <QRegularExpression>

QString FilterExtension(const QString& filter) {
  static const QRegularExpression pattern(QStringLiteral("\\*(\\.[A-Za-z0-9]+)"));
  const QRegularExpressionMatch match = pattern.match(filter);
  return match.hasMatch() ? match.captured(1) : QString();
}

QString WithExtension(const QString& path, const QString& selectedFilter, const QString& fallback) {
  if (!QFileInfo(path).suffix().isEmpty()) return path;
  const QString extension = FilterExtension(selectedFilter);
  QString named = path;
  // "plot." becomes "plot.png", not "plot..png".
  if (named.endsWith(u'.')) named.chop(1);
  return named + (extension.isEmpty() ? fallback : extension);
}
