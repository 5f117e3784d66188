#pragma once
// The top level of every command of the panel, where an exception that ended
// a command is caught, so none passes through Qt's event loop. Below it, a
// few places catch what they can answer better themselves: the plotter a
// fault in preparing one curve (it reports it and goes on with the next), the
// render thread whatever ends a scan, opening a session a picture too large
// for memory, and the slider's preview a small picture it has no memory for
// (on its own thread) or whose axes cannot be prepared (it leaves them off).
#include <functional>

#include <QString>

class TDialogs;

// Runs the command. An arithmetic fault (or any other std::exception) that
// ends it is shown in the fault box: its message followed by ".", the
// program's title as caption. What the command changed before stays changed.
// Returns the text the box showed, empty when the command ended normally.
QString RunCommand(TDialogs& dialogs, const std::function<void()>& command);
