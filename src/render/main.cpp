// implicurve-render: draws implicit curves headless into a PNG or PPM file.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "render.h"
#include "render_options.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  TRenderOptions options;
  const std::string problem = ParseRenderOptions(args, options);
  if (!problem.empty()) {
    std::cerr << "implicurve-render: " << problem << " (try --help)\n";
    return 2;
  }
  if (options.Help) {
    std::cout << RenderUsage();
    return 0;
  }
  if (options.Version) {
    std::cout << "implicurve-render " << IMPLICURVE_VERSION << '\n';
    return 0;
  }
  return RunRender(options, std::cerr, isatty(STDERR_FILENO) == 1);
}
