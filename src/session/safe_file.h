#pragma once
// Writing a file so that a failed write loses nothing. The destination is
// checked before the work that produces its bytes (a scan may take hours), so
// an unwritable path is known at once; nothing is created until the bytes are
// there.
//
// - A regular file or a new path: symlinks are followed to their final target
//   and the bytes go to a temporary file in the target's folder, made only
//   when they are written, which replaces the target only once it is complete
//   and synced. A symlink stays a symlink; a replaced file keeps its
//   permission bits (and its owner where allowed). The temporary file is
//   unnamed where the file system allows (O_TMPFILE), else a hidden
//   ".NAME.PID-N.tmp", removed on every failure and, once
//   RemoveTemporariesOnSignals() has been called, on SIGINT, SIGTERM and
//   SIGHUP.
// - A device, a FIFO or a socket (/dev/null, /dev/stdout, a pipe) and "-"
//   (standard output) are written in place: they cannot be replaced. They are
//   opened by the check.
// - Only what this writer created is ever removed.
#include <sys/stat.h>

#include <string>
#include <string_view>

class TSafeFile {
public:
  // Checks that the destination can be written, creating nothing; Problem()
  // says why when it cannot.
  explicit TSafeFile(const std::string& path);
  ~TSafeFile();
  TSafeFile(const TSafeFile&) = delete;
  TSafeFile& operator=(const TSafeFile&) = delete;

  bool Ready() const { return Failure.empty(); }
  // Empty while nothing went wrong; else one line naming the path and the
  // reason, for example "cannot write 'out.png': No space left on device".
  const std::string& Problem() const { return Failure; }
  // A device, a pipe or standard output: Write() is final, Publish() does
  // nothing.
  bool InPlace() const { return InPlace_; }

  // Writes all the bytes: in place, or to a fresh temporary file that is
  // synced and left for Publish(). Returns false with Problem() set on any
  // failure (a full disk, a file-size limit, a device that refuses), leaving
  // the old target untouched and no temporary file behind. May be called once.
  bool Write(std::string_view bytes);
  // Renames the written temporary file onto the target. False with Problem()
  // set, and the temporary file removed, when that fails.
  bool Publish();
  // Write() then Publish().
  bool Commit(std::string_view bytes) { return Write(bytes) && Publish(); }

private:
  std::string Path;     // as given, for the messages
  std::string Target;   // the final target after symlinks
  std::string Folder;   // the target's folder
  std::string TempName; // the named temporary file, empty until it has one
  int Fd = -1;
  bool InPlace_ = false; // a device, FIFO, socket or standard output
  bool Truncate = false; // in place onto a regular file: emptied when written
  bool Unnamed = false;  // an O_TMPFILE file, named only when published
  bool Written = false;
  std::string Failure;

  void Fail(const std::string& reason);
  void Discard();
  bool Check();
  bool OpenStandardOutput();
  bool OpenInPlace(int flags);
  bool OpenTemporary();
  bool NameTemporary();
};

// Writes bytes to path through a TSafeFile; returns the problem, empty when
// the whole file was written.
std::string WriteFileSafely(const std::string& path, std::string_view bytes);

// Whether the two paths name one destination: the same file (device and
// inode) when it exists, the same resolved path when it does not yet; "-" is
// standard output, the file behind it.
bool SameDestination(const std::string& a, const std::string& b);

// From now on SIGINT, SIGTERM and SIGHUP remove the temporary files of every
// TSafeFile and end the process with status 128 + the signal's number (130,
// 143, 129). A signal ignored when this is called stays ignored. For a
// program with no threads of its own while it writes.
void RemoveTemporariesOnSignals();
