#pragma once
// The top level of every command of the panel: the one place where an
// exception that ended a command is caught, so none passes through Qt's event
// loop.
#include <functional>

#include <QString>

class TDialogs;

// Runs the command. An arithmetic fault (or any other std::exception) that
// ends it is shown in the fault box: its message followed by ".", the
// program's title as caption. What the command changed before stays changed.
// Returns the text the box showed, empty when the command ended normally.
QString RunCommand(TDialogs& dialogs, const std::function<void()>& command);
