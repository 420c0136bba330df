#include <iostream>

#include "app/program.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::Options options;
  std::string error;
  if (!app::ParseOptions(args, options, error)) {
    std::cerr << "solarhaus: " << error << "\n";
    return 2;
  }
  return app::Run(options, std::cout);
}
