#pragma once
// The program's start-up order and event loop, shared by the program itself
// and by the tools that drive the same windows.
#include <functional>

class TControl_Panel;
class TDialogs;

// Needs a QApplication. Creates the panel (which creates, fills and shows the
// plane), shows the panel, runs `prepare` if given, and runs the event loop.
// Exit and closing the plane window end the process from inside with code 0
// and never return here; only QCoreApplication::exit(code), called by a tool
// that drives the windows, ends the loop, and then RunProgram returns that code.
int RunProgram(TDialogs& dialogs, const std::function<void(TControl_Panel&)>& prepare = {});
