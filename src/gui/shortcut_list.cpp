/*
 * Joins a constant table of keys and descriptions into one text, row by row, so the order of the
 * table is the order the reader sees. The text is built anew on each call and nothing is kept
 * between calls.
 */
#include "gui/shortcut_list.h"

namespace {

struct TShortcut {
  // Decoded as UTF-8 like the description, so a name outside ASCII can stand here.
  const char* Keys;
  const char* Does;
};

// Kept in step with the plane's keyPressEvent, its menu and the panel's
// shortcuts (panel_plane.cpp).
constexpr TShortcut PlaneKeys[] = {
    {"+, =, Ctrl++", "Zoom In (1.25 times, about the centre)"},
    {"-, Ctrl+-", "Zoom Out"},
    {"Left, Right, Up, Down", "Move the picture by a tenth of the plane"},
    {"Alt+Left, Backspace", "Back"},
    {"Alt+Right", "Forward"},
    {"Home", "Reset View"},
    {"Esc", "Stop the drawing or the points search (also in the control panel)"},
    {"Ctrl+S", "Save Picture As (also in the control panel)"},
    {"Ctrl+C", "Copy Picture"},
    {"Ctrl+Shift+S", "Save Session As (also in the control panel)"},
    {"Ctrl+O", "Open Session (also in the control panel)"},
    {"Ctrl+Z", "Undo a change of the curve list or a Clear (also in the control panel)"},
    {"Ctrl+Shift+Z, Ctrl+Y", "Redo (also in the control panel)"},
    {"Ctrl+P", "Show Control Panel"},
    {"Ctrl+,", "Preferences"},
    {"F1", "Keyboard Shortcuts"},
    {"Left drag", "Zoom to the rectangle"},
    {"Wheel", "Zoom about the cursor"},
    {"Right or middle drag", "Move the picture"},
    {"Right click, Menu key", "The plane's menu"},
    {"Shift+move", "Trace: the nearest point of the nearest curve within 8 pixels"},
};

} // namespace

QString ShortcutListText() {
  QString text;
  // The last row gets its line break too, so the text ends with one: the Home row becomes "Home:
  // Reset View" and a break.
  for (const TShortcut& shortcut : PlaneKeys)
    text += QString::fromUtf8(shortcut.Keys) + QStringLiteral(": ") + QString::fromUtf8(shortcut.Does) + u'\n';
  return text;
}
