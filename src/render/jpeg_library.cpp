#include "render/jpeg_library.h"

#include <dlfcn.h>

namespace {

struct TLoad {
  TJpeg Functions;
  std::string Problem; // empty when every function was found
};

template <class TFunction>
void Find(void* library, const char* name, TFunction& function, std::string& problem) {
  function = reinterpret_cast<TFunction>(dlsym(library, name));
  if (!function && problem.empty()) {
    const char* reason = dlerror();
    problem = reason ? reason : std::string(name) + " is missing";
  }
}

TLoad Load() {
  TLoad load;
  // Never closed: the functions are used until the program ends.
  void* library = dlopen(JpegLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* reason = dlerror();
    load.Problem = reason ? reason : std::string(JpegLibraryName) + " cannot be loaded";
    return load;
  }
  TJpeg& f = load.Functions;
  Find(library, "tjInitCompress", f.InitCompress, load.Problem);
  Find(library, "tjCompress2", f.Compress2, load.Problem);
  Find(library, "tjFree", f.Free, load.Problem);
  Find(library, "tjDestroy", f.Destroy, load.Problem);
  Find(library, "tjGetErrorStr2", f.GetErrorStr2, load.Problem);
  return load;
}

} // namespace

const TJpeg* LoadedJpeg(std::string& problem) {
  static const TLoad load = Load();
  problem = load.Problem;
  return load.Problem.empty() ? &load.Functions : nullptr;
}
