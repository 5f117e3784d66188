#pragma once
// Long native work run without the interpreter's lock, yet stoppable by
// Ctrl+C.
#include <functional>
#include <stop_token>

// Runs work without the GIL on the calling thread. On the main thread, a
// Ctrl+C meanwhile asks the work to stop (through Python's wakeup descriptor,
// watched by a thread kept for it); once it has, Python's handler runs and
// its exception is thrown as pybind11::error_already_set: KeyboardInterrupt.
// An exception of the work is thrown as it is. Call with the GIL held.
void RunInterruptibly(const std::function<void(std::stop_token)>& work);
