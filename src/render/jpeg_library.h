#pragma once
// libjpeg-turbo's compressor, loaded when a JPEG picture is first written
// rather than when the program starts, so that a PNG render loads nothing it
// does not use. The header gives the functions' types.
#include <turbojpeg.h>

#include <string>

// The library's file name, as the package installs it.
inline constexpr const char* JpegLibraryName = "libturbojpeg.so.0";

struct TJpeg {
  decltype(&tjInitCompress) InitCompress = nullptr;
  decltype(&tjCompress2) Compress2 = nullptr;
  decltype(&tjFree) Free = nullptr;
  decltype(&tjDestroy) Destroy = nullptr;
  decltype(&tjGetErrorStr2) GetErrorStr2 = nullptr;
};

// The functions, loaded at the first call and kept until the program ends;
// nullptr when the library or a function cannot be loaded, with the loader's
// reason in problem. Safe to call from any thread.
const TJpeg* LoadedJpeg(std::string& problem);
