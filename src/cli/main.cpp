// SPDX-License-Identifier: GPL-3.0-or-later
#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv)
{
    // Drops the program name; RunCli's result becomes the exit status.
    std::vector<std::string> args(argv + 1, argv + argc);
    return pottiva::RunCli(args, std::cin, std::cout, std::cerr);
}
