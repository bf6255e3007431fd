// lantern-lint: the content checker's program.
#include <iostream>

#include "lint/Lint.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return lantern::lint::RunCommand(args, std::cout);
}
