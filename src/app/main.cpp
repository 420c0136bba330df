/*
 * Hands app::Main the arguments after the program name, or an empty list.
 */
#include <iostream>

#include "app/program.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return app::Main(args, std::cout, std::cerr);
}
