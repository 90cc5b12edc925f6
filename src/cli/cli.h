#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pottiva {

// Runs one command of the command-line companion. `args` excludes the
// program name. Returns the exit status: 0 done, 1 not found, 2 refused
// input, 3 a file could not be read or written.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// The manual page of pottiva-cli (man(7) markup), made from the same table
// as --help and the commands themselves.
void WriteCliManPage(std::ostream& out);

}  // namespace pottiva
