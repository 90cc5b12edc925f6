// pottiva-manpages OUTDIR
//
// Writes OUTDIR/pottiva.1 and OUTDIR/pottiva-cli.1 from the tables that the
// programs' --help is made of.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

#include "cli/cli.h"
#include "data/commandline.h"

namespace {

bool Write(const std::filesystem::path& file, const std::function<void(std::ostream&)>& write)
{
    // Whole or not at all, so a failed run leaves no page that looks up to date.
    const std::filesystem::path partial = file.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        write(out);
        out.flush();
        if (!out) {
            std::fprintf(stderr, "pottiva-manpages: %s: cannot write\n", partial.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        std::fprintf(stderr, "pottiva-manpages: %s: %s\n", file.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pottiva-manpages OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const bool ok = Write(dir / "pottiva.1", pottiva::WriteDesktopProgramManPage)
                    && Write(dir / "pottiva-cli.1", pottiva::WriteCliManPage);
    return ok ? 0 : 1;
}
