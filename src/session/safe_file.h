#pragma once
// Writing a file so that a failed write loses nothing. The destination is
// opened before the work that produces its bytes (a scan may take minutes), so
// an unwritable path is known at once; the bytes are committed afterwards.
//
// - A regular file or a new path: symlinks are followed to their final target
//   and the bytes go to a temporary file in the target's folder, which replaces
//   the target only once it is complete and synced. A symlink stays a symlink;
//   a replaced file keeps its permission bits (and its owner where allowed).
// - A device, a FIFO or a socket (/dev/null, /dev/stdout, a pipe) and "-"
//   (standard output) are written in place: they cannot be replaced.
// - Only what this writer created is ever removed.
#include <sys/stat.h>

#include <string>
#include <string_view>

class TSafeFile {
public:
  // Opens the destination; Problem() says why when it cannot be written.
  explicit TSafeFile(const std::string& path);
  ~TSafeFile();
  TSafeFile(const TSafeFile&) = delete;
  TSafeFile& operator=(const TSafeFile&) = delete;

  bool Ready() const { return Fd >= 0; }
  // Empty while nothing went wrong; else one line naming the path and the
  // reason, for example "cannot write 'out.png': No space left on device".
  const std::string& Problem() const { return Failure; }

  // Writes all the bytes and, for a replaced file, renames it into place.
  // Returns false with Problem() set on any failure (a full disk, a file-size
  // limit, a device that refuses), leaving the old target untouched and no
  // temporary file behind. May be called once.
  bool Commit(std::string_view bytes);

private:
  std::string Path;       // as given, for the messages
  std::string Target;     // the final target after symlinks
  std::string Folder;     // the target's folder
  std::string TempName;   // the named temporary file, empty until it has one
  int Fd = -1;
  bool InPlace = false;   // a device, FIFO, socket or standard output
  bool Unnamed = false;   // an O_TMPFILE file, named only at commit
  std::string Failure;

  void Fail(const std::string& reason);
  void Discard();
  bool Open();
  bool OpenStandardOutput();
  bool OpenInPlace(int flags);
  bool OpenTemporary(const struct stat* old);
  bool NameTemporary();
};

// Writes bytes to path through a TSafeFile; returns the problem, empty when
// the whole file was written.
std::string WriteFileSafely(const std::string& path, std::string_view bytes);
