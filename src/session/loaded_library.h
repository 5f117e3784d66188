#pragma once
// A shared library opened when it is first needed rather than when the
// program starts, and its functions found by name. The library is never
// closed: the functions found stay usable until the program ends.
#include <string>

class TLoadedLibrary {
public:
  // Opens the library by its file name, as the package installs it.
  explicit TLoadedLibrary(const char* file);

  // Sets function to the library's function of that name; nullptr when it is
  // missing, the first such reason kept in Problem.
  template <class TFunction>
  void Find(const char* name, TFunction& function) {
    function = reinterpret_cast<TFunction>(Symbol(name));
  }

  // Empty while the library opened and every function was found; else the
  // loader's first reason.
  const std::string& Problem() const { return Problem_; }

private:
  void* Symbol(const char* name);
  void* Handle = nullptr;
  std::string Problem_;
};
