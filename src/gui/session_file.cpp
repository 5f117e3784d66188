/*
 * Opens a path, asks the descriptor what was opened, reads a regular file whole into memory and
 * hands the text to ReadSession. A step that fails before that fills Problem and returns with
 * Session as constructed. The type check and the reads share one descriptor, so replacing the path
 * in between cannot change what is read.
 */
#include "gui/session_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As large as ReadSessionFile reads.
constexpr std::size_t MostBytes = std::size_t(16) << 20;

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "no regular file";
}

class TFd {
public:
  explicit TFd(int fd) : Fd(fd) {}
  ~TFd() {
    if (Fd >= 0) close(Fd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Fd;
};

std::string CannotRead(const std::string& path, int error) {
  return "cannot read '" + path + "': " + std::strerror(error);
}

} // namespace

TOpenedSession ReadRegularSessionFile(const std::string& path) {
  TOpenedSession opened;
  // O_NOCTTY keeps a terminal at this path from becoming the controlling one, and O_CLOEXEC keeps
  // the descriptor out of programs started by exec.
  const TFd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Fd < 0) {
    opened.Problem = CannotRead(path, errno);
    return opened;
  }
  struct stat status {};
  if (fstat(file.Fd, &status) != 0) {
    opened.Problem = CannotRead(path, errno);
    return opened;
  }
  if (!S_ISREG(status.st_mode)) {
    opened.NotAFile = true;
    opened.Problem = "'" + path + "' is " + KindOf(status.st_mode) + ", not a regular file";
    return opened;
  }
  std::string text;
  char buffer[65536];
  // The size is tested before each read, so text can pass the limit by up to one buffer. At
  // exactly 16777216 bytes the loop reads once more, and only end of file there lets the text
  // through.
  while (text.size() <= MostBytes) {
    const ssize_t got = read(file.Fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      opened.Problem = CannotRead(path, errno);
      return opened;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  if (text.size() > MostBytes) {
    opened.Problem = "cannot read '" + path + "': larger than a session can be (16 MiB)";
    return opened;
  }
  TSessionRead read = ReadSession(text);
  if (!read.Problem.empty()) opened.Problem = "session '" + path + "': " + read.Problem;
  opened.Session = std::move(read.Session);
  return opened;
}
