#include "safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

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

} // namespace

TSafeFile::TSafeFile(const std::string& path) : Path(path) {
  if (!Open()) Discard();
}

TSafeFile::~TSafeFile() { Discard(); }

void TSafeFile::Fail(const std::string& reason) {
  if (Failure.empty()) Failure = "cannot write '" + Path + "': " + reason;
}

// Closes the descriptor and removes the temporary file, if this writer made one.
void TSafeFile::Discard() {
  if (Fd >= 0) close(Fd);
  Fd = -1;
  if (!TempName.empty()) unlink(TempName.c_str());
  TempName.clear();
}

bool TSafeFile::Open() {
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
  // had: written in place.
  if (exists && !(targetExists && SameFile(info, old))) return OpenInPlace(O_WRONLY | O_TRUNC);
  if (targetExists && access(Target.c_str(), W_OK) != 0) {
    Fail(std::strerror(errno));
    return false;
  }
  Folder = FolderOf(Target);
  return OpenTemporary(targetExists ? &old : nullptr);
}

bool TSafeFile::OpenStandardOutput() {
  InPlace = true;
  Fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (Fd < 0) Fail(std::strerror(errno));
  return Fd >= 0;
}

bool TSafeFile::OpenInPlace(int flags) {
  InPlace = true;
  Fd = open(Path.c_str(), flags | O_CLOEXEC | O_NOCTTY);
  if (Fd < 0) Fail(std::strerror(errno));
  return Fd >= 0;
}

// An unnamed file in the target's folder where the file system allows it, so
// that an interrupted run leaves nothing behind; else a hidden named one. It
// takes the old target's mode and, where allowed, its owner.
bool TSafeFile::OpenTemporary(const struct stat* old) {
  const mode_t mode = old ? (old->st_mode & 07777) : NewFileMode();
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
  if (old && fchown(Fd, old->st_uid, old->st_gid) != 0 && fchown(Fd, static_cast<uid_t>(-1), old->st_gid) != 0) {}
  if (fchmod(Fd, mode) != 0) {
    Fail(std::strerror(errno));
    return false;
  }
  return true;
}

// Gives the temporary file a fresh hidden name beside the target: creates it
// or, for an unnamed file, links it there.
bool TSafeFile::NameTemporary() {
  std::random_device seed;
  std::mt19937 random(seed());
  const std::string stem = Folder + "/." + NameOf(Target) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem + std::to_string(getpid()) + "-" + std::to_string(random() % 1000000) + ".tmp";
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
      return true;
    }
    if (errno != EEXIST) break;
  }
  Fail(std::strerror(errno));
  return false;
}

bool TSafeFile::Commit(std::string_view bytes) {
  if (Fd < 0) {
    Fail("not open");
    return false;
  }
  if (!WriteAll(Fd, bytes)) {
    Fail(std::strerror(errno));
    Discard();
    return false;
  }
  if (InPlace) {
    const bool closed = close(Fd) == 0;
    Fd = -1;
    if (!closed) Fail(std::strerror(errno));
    return closed;
  }
  if (fsync(Fd) != 0 || (Unnamed && !NameTemporary()) || rename(TempName.c_str(), Target.c_str()) != 0) {
    Fail(std::strerror(errno));
    Discard();
    return false;
  }
  TempName.clear();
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
  if (!file.Ready()) return file.Problem();
  file.Commit(bytes);
  return file.Problem();
}
