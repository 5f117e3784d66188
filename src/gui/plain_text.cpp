/*
 * Escapes only text Qt might read as markup, keeping its blanks.
 */
#include "gui/plain_text.h"

#include <QTextDocument>

QString PlainToolTip(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}
