// The man page is kept beside the code and made from --help: every option the
// program lists must be in it, and it must be of this version.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string Output(const std::string& command) {
  std::string text;
  std::FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  if (pipe) pclose(pipe);
  return text;
}

// The page's text with roff's escaped hyphens as plain ones.
std::string ManPage() {
  std::ifstream in(IMPLICURVE_MAN_PAGE);
  std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return std::regex_replace(page, std::regex(R"(\\-)"), "-");
}

TEST(ManPageTest, HoldsEveryOptionOfHelp) {
  const std::string help = Output(std::string(IMPLICURVE_RENDER) + " --help");
  const std::string page = ManPage();
  ASSERT_FALSE(page.empty()) << "no page at " << IMPLICURVE_MAN_PAGE;
  std::istringstream lines(help);
  const std::regex option(R"((^|[ ,])(--?[a-z][a-z0-9-]*))");
  int options = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  -", 0) != 0) continue; // only the lines that list options
    const std::string names = line.substr(0, line.find("  ", 2));
    for (std::sregex_iterator it(names.begin(), names.end(), option), end; it != end; ++it, ++options)
      EXPECT_NE(page.find((*it)[2].str()), std::string::npos) << (*it)[2] << " is missing; run scripts/make-manpage.sh";
  }
  EXPECT_GE(options, 15);
  // What an equation may be, as --help says it.
  for (const char* words : {"equation or inequality", "A = B, A < B"})
    EXPECT_NE(page.find(words), std::string::npos) << words << " is missing; run scripts/make-manpage.sh";
  const std::string version = Output(std::string(IMPLICURVE_RENDER) + " --version");
  EXPECT_NE(page.find(version.substr(0, version.find('\n'))), std::string::npos) << "the page is of another version";
}

} // namespace
