#pragma once
// Every key and mouse gesture of the two windows, as the Keyboard Shortcuts
// box lists them.
#include <QString>

// One line per gesture: its keys, a colon, what it does.
QString ShortcutListText();
