#pragma once
// The program's start-up order and event loop, shared by the program itself
// and by the tools that drive the same windows.
#include <functional>

class TControl_Panel;
class TDialogs;

// Needs a QApplication. Creates the panel (which creates, fills and shows the
// plane), shows the panel, runs `prepare` if given, and runs the event loop.
// Exit and closing the plane window end the loop with code 0, as
// QCoreApplication::exit(code) called by a tool that drives the windows ends
// it with that code; RunProgram then returns the code.
int RunProgram(TDialogs& dialogs, const std::function<void(TControl_Panel&)>& prepare = {});
