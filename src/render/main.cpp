// implicurve-render: draws implicit curves headless into a picture file.
#include <malloc.h>
#include <unistd.h>

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/worker_threads.h"
#include "render/error_report.h"
#include "render/render.h"
#include "render/render_options.h"
#include "session/safe_file.h"

namespace {

constexpr const char* ProgramName = "implicurve-render: ";

// Writes the text to standard output; exit status 2 with a message when it
// cannot be written (a closed descriptor, /dev/full), else 0.
int PrintOut(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      std::cerr << ProgramName << "cannot write standard output: " << std::strerror(errno) << '\n';
      return 2;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The command line read and run: the exit status.
int RunCommandLine(const std::vector<std::string>& args) {
  TRenderOptions options;
  const std::string problem = ParseRenderOptions(args, options);
  if (!problem.empty()) {
    std::cerr << ProgramName << Printable(problem) << " (try --help)\n";
    return 2;
  }
  if (options.Help) return PrintOut(RenderUsage());
  if (options.Version) return PrintOut(std::string("implicurve-render ") + IMPLICURVE_VERSION + '\n');
  return RunRender(options, std::cerr, isatty(STDERR_FILENO) == 1);
}

// Runs the command line on a thread of the program's own stack size
// (ThreadStackBytes), as reading an equation compiles it too: no stack limit
// of the shell (ulimit -s) can end the program. The main thread then only
// waits. It takes no signal, so that the working thread, which holds them
// back while it makes and renames its files, takes them all.
int RunOnItsOwnThread(const std::vector<std::string>& args) {
  int status = 2;
  std::thread work([&args, &status] { status = RunCommandLine(args); });
  sigset_t signals;
  sigfillset(&signals);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  work.join();
  return status;
}

// A lone --help, -h or --version reads no equation, so it is answered on the
// main thread: starting the working thread, with its stack and its own memory
// arena, would be most of the time such a run takes.
bool AsksOnlyForText(const std::vector<std::string>& args) {
  return args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "--version");
}

// Each page the kernel hands out costs a fault, which dominates a small
// picture's time: freed buffers (a program's slots, the picture's rows) are
// kept for the next ones instead of being returned to the kernel after each
// use, as the process is short-lived. Only buffers past 32 MiB get their own
// mapping, so that memory the largest rasters took is given back.
void KeepFreedMemory() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

} // namespace

int main(int argc, char** argv) {
  KeepFreedMemory();
  // A file-size limit then fails the write with EFBIG, which is reported,
  // instead of killing the program without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  RemoveTemporariesOnSignals();
  UseThreadStackSize();
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (AsksOnlyForText(args)) return RunCommandLine(args);
  return RunOnItsOwnThread(args);
}
