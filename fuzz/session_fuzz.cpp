// Arbitrary bytes as a session file: the reader must never crash or throw; it
// either refuses the text with a one-line message and nothing of the session,
// or gives a session that is written and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "session.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TSessionRead read = ReadSession(text);
  if (!read.Problem.empty()) {
    Check(read.Problem.find('\n') == std::string::npos);
    Check(read.Session == TSession{});
    return 0;
  }
  const std::string written = WriteSession(read.Session);
  const TSessionRead again = ReadSession(written);
  Check(again.Problem.empty());
  // Equations with bytes that are not UTF-8 cannot be in a session that read,
  // so the writer changes nothing.
  Check(again.Session == read.Session);
  Check(WriteSession(again.Session) == written);
  return 0;
}
