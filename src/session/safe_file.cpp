#include "session/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <random>
#include <utility>

namespace {

constexpr int MaxSymlinks = 40; // as the kernel allows

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symlinks one link at a time to the path that would be opened, which
// may not exist yet (a dangling link names the file to create). Returns the
// errno that stopped it, 0 on success.
int FollowSymlinks(const std::string& path, std::string& target) {
  std::string current = path;
  for (int hops = 0; hops <= MaxSymlinks; ++hops) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0) {
      if (errno != ENOENT) return errno;
      target = current;
      return 0;
    }
    if (!S_ISLNK(info.st_mode)) {
      target = current;
      return 0;
    }
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
    const ssize_t length = readlink(current.c_str(), link.data(), link.size());
    if (length < 0) return errno;
    link.resize(static_cast<std::size_t>(length));
    current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
  }
  return ELOOP;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The named temporary files that exist now, for the signal handler, which
// may read only lock-free atomics and the names they guard. Initialised at
// compile time: zero pages that no start-up code has to touch.
struct TTemporarySlot {
  std::atomic<bool> Used{false};
  char Name[PATH_MAX] = {};
};
constexpr int MostTemporaries = 16;
constinit TTemporarySlot Temporaries[MostTemporaries];
std::mutex TemporariesMutex; // between threads; the handler never takes it

void Remember(const std::string& name) {
  std::lock_guard lock(TemporariesMutex);
  for (TTemporarySlot& slot : Temporaries)
    if (!slot.Used && name.size() < sizeof slot.Name) {
      std::memcpy(slot.Name, name.c_str(), name.size() + 1);
      slot.Used = true;
      return;
    }
}

void Forget(const std::string& name) {
  std::lock_guard lock(TemporariesMutex);
  for (TTemporarySlot& slot : Temporaries)
    if (slot.Used && name == slot.Name) {
      slot.Used = false;
      return;
    }
}

void RemoveTemporariesAndExit(int signal) {
  for (TTemporarySlot& slot : Temporaries)
    if (slot.Used) unlink(slot.Name);
  _exit(128 + signal);
}

constexpr int CleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Holds the cleanup signals back while a temporary file is made, renamed or
// removed, so that a signal never finds the file and the record apart.
class TSignalsHeld {
public:
  TSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : CleanupSignals) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &Before);
  }
  ~TSignalsHeld() { pthread_sigmask(SIG_SETMASK, &Before, nullptr); }
  TSignalsHeld(const TSignalsHeld&) = delete;
  TSignalsHeld& operator=(const TSignalsHeld&) = delete;

private:
  sigset_t Before;
};

// What a path names to write to: a file that exists, or the resolved path of
// one to be made.
struct TDestination {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  std::string Resolved;
};

TDestination DestinationOf(const std::string& path) {
  TDestination destination;
  struct stat info;
  if (path == "-" ? fstat(STDOUT_FILENO, &info) == 0 : stat(path.c_str(), &info) == 0) {
    destination.Exists = true;
    destination.Device = info.st_dev;
    destination.Inode = info.st_ino;
    return destination;
  }
  std::string target = path;
  if (path == "-" || FollowSymlinks(path, target) != 0) {
    destination.Resolved = path;
    return destination;
  }
  char* folder = realpath(FolderOf(target).c_str(), nullptr);
  destination.Resolved = (folder ? std::string(folder) : FolderOf(target)) + "/" + NameOf(target);
  std::free(folder);
  return destination;
}

} // namespace

TSafeFile::TSafeFile(const std::string& path) : Path(path) {
  if (!Check()) Discard();
}

TSafeFile::~TSafeFile() { Discard(); }

void TSafeFile::Fail(const std::string& reason) {
  if (Failure.empty()) Failure = "cannot write '" + Path + "': " + reason;
}

// Closes the descriptor and removes the temporary file, if this writer made one.
void TSafeFile::Discard() {
  if (Fd >= 0) close(Fd);
  Fd = -1;
  if (TempName.empty()) return;
  TSignalsHeld held;
  unlink(TempName.c_str());
  Forget(TempName);
  TempName.clear();
}

bool TSafeFile::Check() {
  if (Path.empty()) {
    Fail("empty file name");
    return false;
  }
  if (Path == "-") return OpenStandardOutput();
  struct stat info;
  const bool exists = stat(Path.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) {
    Fail(std::strerror(errno));
    return false;
  }
  if (exists && S_ISDIR(info.st_mode)) {
    Fail("it is a folder");
    return false;
  }
  // A device, FIFO or socket cannot be replaced.
  if (exists && !S_ISREG(info.st_mode)) return OpenInPlace(O_WRONLY);
  // The file behind standard output (-o /dev/stdout >>file) is written
  // through it, so the shell's appending and position hold.
  struct stat out;
  if (exists && fstat(STDOUT_FILENO, &out) == 0 && SameFile(info, out)) return OpenStandardOutput();
  if (const int error = FollowSymlinks(Path, Target)) {
    Fail(std::strerror(error));
    return false;
  }
  struct stat old;
  const bool targetExists = stat(Target.c_str(), &old) == 0;
  // A descriptor link onto a file the shell opened, whose name is not to be
  // had: written in place, emptied only when the bytes are there.
  if (exists && !(targetExists && SameFile(info, old))) {
    Truncate = true;
    return OpenInPlace(O_WRONLY);
  }
  Folder = FolderOf(Target);
  // The temporary file and the rename need the folder's write and search
  // permission; a file the user may not write is not replaced either.
  const bool writable = (!targetExists || faccessat(AT_FDCWD, Target.c_str(), W_OK, AT_EACCESS) == 0) &&
                        faccessat(AT_FDCWD, Folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  if (!writable) Fail(std::strerror(errno));
  return writable;
}

bool TSafeFile::OpenStandardOutput() {
  InPlace_ = true;
  Fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (Fd < 0) Fail(std::strerror(errno));
  return Fd >= 0;
}

bool TSafeFile::OpenInPlace(int flags) {
  InPlace_ = true;
  Fd = open(Path.c_str(), flags | O_CLOEXEC | O_NOCTTY);
  if (Fd < 0) Fail(std::strerror(errno));
  return Fd >= 0;
}

// An unnamed file in the target's folder where the file system allows it, so
// that an interrupted run leaves nothing behind; else a hidden named one. It
// takes the old target's mode and, where allowed, its owner.
bool TSafeFile::OpenTemporary() {
  struct stat old;
  const bool replacing = stat(Target.c_str(), &old) == 0;
  const mode_t mode = replacing ? (old.st_mode & 07777) : NewFileMode();
  Fd = open(Folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  Unnamed = Fd >= 0;
  if (!Unnamed) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      Fail(std::strerror(errno));
      return false;
    }
    if (!NameTemporary()) return false;
  }
  // Only the superuser may give a file away; anyone else keeps the group if
  // they may. The creation's umask is undone for a replaced file.
  if (replacing && fchown(Fd, old.st_uid, old.st_gid) != 0 && fchown(Fd, static_cast<uid_t>(-1), old.st_gid) != 0) {}
  if (fchmod(Fd, mode) != 0) {
    Fail(std::strerror(errno));
    return false;
  }
  return true;
}

// Gives the temporary file a fresh hidden name beside the target: creates it
// or, for an unnamed file, links it there. The name is on record for the
// signal handler from the moment the file has it.
bool TSafeFile::NameTemporary() {
  std::random_device seed;
  std::mt19937 random(seed());
  const std::string stem = Folder + "/." + NameOf(Target) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem + std::to_string(getpid()) + "-" + std::to_string(random() % 1000000) + ".tmp";
    TSignalsHeld held;
    int status;
    if (Unnamed) {
      const std::string self = "/proc/self/fd/" + std::to_string(Fd);
      status = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    } else {
      Fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      status = Fd >= 0 ? 0 : -1;
    }
    if (status == 0) {
      TempName = name;
      Remember(TempName);
      return true;
    }
    if (errno != EEXIST) break;
  }
  Fail(std::strerror(errno));
  return false;
}

bool TSafeFile::Write(std::string_view bytes) {
  if (Written || !Ready()) {
    Fail("not open");
    return false;
  }
  Written = true;
  if (!InPlace_ && !OpenTemporary()) {
    Discard();
    return false;
  }
  const bool written = (!Truncate || ftruncate(Fd, 0) == 0) && WriteAll(Fd, bytes) && (InPlace_ || fsync(Fd) == 0);
  const bool closed = written && (!InPlace_ || close(std::exchange(Fd, -1)) == 0);
  if (!closed) {
    Fail(std::strerror(errno));
    Discard();
  }
  return closed;
}

bool TSafeFile::Publish() {
  if (!Written || !Ready()) {
    Fail("not written");
    return false;
  }
  if (InPlace_) return true;
  if (Fd < 0) return true; // published already
  {
    TSignalsHeld held;
    if ((Unnamed && !NameTemporary()) || rename(TempName.c_str(), Target.c_str()) != 0) {
      Fail(std::strerror(errno));
      Discard();
      return false;
    }
    Forget(TempName);
    TempName.clear();
  }
  const int folder = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder); // the rename itself survives a crash; a failure here loses nothing
    close(folder);
  }
  close(Fd);
  Fd = -1;
  return true;
}

std::string WriteFileSafely(const std::string& path, std::string_view bytes) {
  TSafeFile file(path);
  if (file.Ready()) file.Commit(bytes);
  return file.Problem();
}

bool SameDestination(const std::string& a, const std::string& b) {
  const TDestination first = DestinationOf(a), second = DestinationOf(b);
  if (first.Exists != second.Exists) return false;
  if (first.Exists) return first.Device == second.Device && first.Inode == second.Inode;
  return first.Resolved == second.Resolved;
}

void RemoveTemporariesOnSignals() {
  for (int signal : CleanupSignals) {
    struct sigaction old;
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndExit;
    sigemptyset(&action.sa_mask);
    for (int other : CleanupSignals) sigaddset(&action.sa_mask, other);
    sigaction(signal, &action, nullptr);
  }
}
