#include "vector/cairo_library.h"

#include <dlfcn.h>

namespace {

struct TLoad {
  TCairo Functions;
  std::string Problem; // empty when every function was found
};

// The reason dlopen or dlsym gave, or a plain one.
std::string LoaderProblem(const std::string& what) {
  const char* reason = dlerror();
  return reason ? std::string(reason) : what + " cannot be loaded";
}

TLoad Load() {
  TLoad load;
  // Never closed: the functions are used until the program ends.
  void* library = dlopen(CairoLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    load.Problem = LoaderProblem(CairoLibraryName);
    return load;
  }
#define IMPLICURVE_CAIRO_LOAD(name)                                                                                    \
  load.Functions.name = reinterpret_cast<decltype(&cairo_##name)>(dlsym(library, "cairo_" #name));                     \
  if (!load.Functions.name && load.Problem.empty()) load.Problem = LoaderProblem("cairo_" #name);
  IMPLICURVE_CAIRO_FUNCTIONS(IMPLICURVE_CAIRO_LOAD)
#undef IMPLICURVE_CAIRO_LOAD
  return load;
}

} // namespace

const TCairo* LoadedCairo(std::string& problem) {
  static const TLoad load = Load();
  problem = load.Problem;
  return load.Problem.empty() ? &load.Functions : nullptr;
}
