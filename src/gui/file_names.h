#pragma once
// The names of the files the program saves: a name typed without an
// extension gets the one its format needs.
#include <QString>

// The first extension a dialog filter entry names, with its point:
// "PNG picture (*.png)" gives ".png", "JPEG picture (*.jpg *.jpeg)" ".jpg";
// empty for an entry that names none ("All files (*)").
QString FilterExtension(const QString& filter);

// The path as it is when its file name has an extension; else with the
// selected filter's extension added, or `fallback` when the filter names
// none. A name that ends in a point has no extension.
QString WithExtension(const QString& path, const QString& selectedFilter, const QString& fallback);
