#pragma once
// The program's start-up order and event loop, shared by the program itself
// and by the tools that drive the same windows.
#include <functional>

class TControl_Panel;
class TDialogs;

// Needs a QApplication. Creates the panel (which creates, fills and shows the
// plane), shows the panel, runs `prepare` if given, and runs the event loop
// until the plane window is closed. Returns the exit code, 0. Exit ends the
// process from inside and never returns here.
int RunProgram(TDialogs& dialogs, const std::function<void(TControl_Panel&)>& prepare = {});
