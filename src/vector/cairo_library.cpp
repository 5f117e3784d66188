/*
 * Resolves the cairo functions into one table and hands it out only when loading reported no
 * problem.
 */
#include "vector/cairo_library.h"

#include "session/loaded_library.h"

namespace {

struct TLoad {
  TCairo Functions;
  std::string Problem; // empty when every function was found
};

TLoad Load() {
  TLoad load;
  TLoadedLibrary library(CairoLibraryName);
#define IMPLICURVE_CAIRO_LOAD(name) library.Find("cairo_" #name, load.Functions.name);
  IMPLICURVE_CAIRO_FUNCTIONS(IMPLICURVE_CAIRO_LOAD)
#undef IMPLICURVE_CAIRO_LOAD
  load.Problem = library.Problem();
  return load;
}

} // namespace

const TCairo* LoadedCairo(std::string& problem) {
  // Initialised once, even under concurrent calls; a failed load is kept too, so later calls
  // repeat its problem without retrying.
  static const TLoad load = Load();
  problem = load.Problem;
  return load.Problem.empty() ? &load.Functions : nullptr;
}
