#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/tempfolder.h"

namespace pottiva::test {

// Runs the command line as `pottiva-cli --folder FOLDER ARGS...` with `input`
// on its standard input; what it printed goes to `out` and `err`.
inline int RunCliOn(const std::filesystem::path& folder, std::vector<std::string> args, std::string& out,
                    std::string& err, const std::string& input = {})
{
    args.insert(args.begin(), {"--folder", folder.string()});
    std::istringstream in(input);
    std::ostringstream o, e;
    const int status = RunCli(args, in, o, e);
    out = o.str();
    err = e.str();
    return status;
}

// A command-line test on a fresh program folder: run() keeps what the last
// run printed.
struct CliTest : testing::Test {
    TempFolder dir;
    std::string out, err;

    int run(std::vector<std::string> args, const std::string& input = {})
    {
        return RunCliOn(dir.path(), std::move(args), out, err, input);
    }
};

}  // namespace pottiva::test
