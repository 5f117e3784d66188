// Preloaded into the renderer (LD_PRELOAD) to stand for a file system without
// O_TMPFILE (vfat, NFS, CIFS): an open with it fails with EOPNOTSUPP, every
// other open goes through.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace {

bool WantsTmpfile(int flags) { return (flags & __O_TMPFILE) == __O_TMPFILE; }

// The mode argument, which only a creating open passes.
int ModeOf(int flags, va_list args) { return (flags & O_CREAT) != 0 || WantsTmpfile(flags) ? va_arg(args, int) : 0; }

int Refused() {
  errno = EOPNOTSUPP;
  return -1;
}

using TOpen = int (*)(const char*, int, ...);
using TOpenAt = int (*)(int, const char*, int, ...);

template <class TFunction>
TFunction Real(const char* name) {
  return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int mode = ModeOf(flags, args);
  va_end(args);
  static const TOpen real = Real<TOpen>("open");
  return WantsTmpfile(flags) ? Refused() : real(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int mode = ModeOf(flags, args);
  va_end(args);
  static const TOpen real = Real<TOpen>("open64");
  return WantsTmpfile(flags) ? Refused() : real(path, flags, mode);
}

extern "C" int openat(int folder, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int mode = ModeOf(flags, args);
  va_end(args);
  static const TOpenAt real = Real<TOpenAt>("openat");
  return WantsTmpfile(flags) ? Refused() : real(folder, path, flags, mode);
}

extern "C" int openat64(int folder, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int mode = ModeOf(flags, args);
  va_end(args);
  static const TOpenAt real = Real<TOpenAt>("openat64");
  return WantsTmpfile(flags) ? Refused() : real(folder, path, flags, mode);
}
