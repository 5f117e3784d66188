/*
 * Looks up a C function through a loaded library and calls it, then checks that a failed lookup or
 * load nulls the caller's pointer and leaves a message naming the cause.
 */
#include "session/loaded_library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using TStrlen = decltype(&std::strlen);

TEST(LoadedLibrary, FindsFunctionsAndKeepsTheFirstReasonItCannot) {
  TLoadedLibrary c("libc.so.6");
  TStrlen length = nullptr;
  c.Find("strlen", length);
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("four"), 4u);
  EXPECT_TRUE(c.Problem().empty());

  // Starts out non-null, so the null check below proves that Find cleared it.
  TStrlen missing = length;
  c.Find("no_such_function_here", missing);
  c.Find("nor_this_one", missing);
  EXPECT_EQ(missing, nullptr);
  EXPECT_NE(c.Problem().find("no_such_function_here"), std::string::npos) << c.Problem();

  TLoadedLibrary absent("libno-such-library.so.0");
  TStrlen none = length;
  absent.Find("strlen", none);
  EXPECT_EQ(none, nullptr);
  EXPECT_NE(absent.Problem().find("libno-such-library.so.0"), std::string::npos) << absent.Problem();
}

} // namespace
