/*
 * Looks up the compressor's functions by name and hands out one shared table of them, or the
 * loader's reason when a lookup fails.
 */
#include "render/jpeg_library.h"

#include "session/loaded_library.h"

namespace {

struct TLoad {
  TJpeg Functions;
  std::string Problem; // empty when every function was found
};

TLoad Load() {
  TLoad load;
  TLoadedLibrary library(JpegLibraryName);
  TJpeg& f = load.Functions;
  library.Find("tjInitCompress", f.InitCompress);
  library.Find("tjCompress2", f.Compress2);
  library.Find("tjFree", f.Free);
  library.Find("tjDestroy", f.Destroy);
  library.Find("tjGetErrorStr2", f.GetErrorStr2);
  load.Problem = library.Problem();
  return load;
}

} // namespace

const TJpeg* LoadedJpeg(std::string& problem) {
  // Initialised once even when threads race here; a failed load is kept too.
  static const TLoad load = Load();
  problem = load.Problem;
  return load.Problem.empty() ? &load.Functions : nullptr;
}
