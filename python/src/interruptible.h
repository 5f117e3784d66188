#pragma once
// Long native work run without the interpreter's lock, yet stoppable by
// Ctrl+C.
#include <functional>
#include <stop_token>

// Runs work on a thread of its own while the calling thread, having released
// the GIL, looks for a pending signal every 20 ms (PyErr_CheckSignals, which
// runs Python's handlers on the main thread). When a handler raises, the work
// is asked to stop and waited for, and the handler's exception is thrown as
// pybind11::error_already_set: KeyboardInterrupt for Ctrl+C. An exception of
// the work is thrown on the calling thread. Either way no thread is left
// running. Call with the GIL held.
void RunInterruptibly(const std::function<void(std::stop_token)>& work);
