// Arbitrary bytes as a session file: the reader must never crash or throw; it
// either refuses the text with a one-line message and nothing of the session,
// or gives a session that is written and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "session/session.h"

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
  // Whatever the reader takes, the writer writes: WriteSession throws for
  // nothing UnsavableReason does not name.
  Check(UnsavableReason(read.Session).empty());
  const std::string written = WriteSession(read.Session);
  const TSessionRead again = ReadSession(written);
  Check(again.Problem.empty());
  Check(again.Session == read.Session);
  Check(WriteSession(again.Session) == written);
  return 0;
}
