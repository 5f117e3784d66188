#pragma once
// Text from the user or from a file shown as it is: Qt takes a text that
// looks like markup for rich text in labels, boxes and tooltips.
#include <QString>

// The tooltip that shows this text as it is. A text Qt would not take for
// markup is its own tooltip; any other is escaped inside a paragraph that
// keeps its blanks.
QString PlainToolTip(const QString& text);
