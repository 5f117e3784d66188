/*
 * Opens a shared library at run time and looks up its functions, keeping the first loader failure
 * as text; after a failed open, lookups return null and leave that reason standing.
 */
#include "session/loaded_library.h"

#include <dlfcn.h>

namespace {

// The reason dlopen or dlsym gave, or a plain one.
std::string LoaderProblem(const std::string& what) {
  const char* reason = dlerror();
  return reason ? std::string(reason) : what + " cannot be loaded";
}

} // namespace

TLoadedLibrary::TLoadedLibrary(const char* file) : Handle(dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
  if (!Handle) Problem_ = LoaderProblem(file);
}

void* TLoadedLibrary::Symbol(const char* name) {
  if (!Handle) return nullptr;
  void* symbol = dlsym(Handle, name);
  if (!symbol && Problem_.empty()) Problem_ = LoaderProblem(name);
  return symbol;
}
