#include "cli/cli_web.h"

#include <ostream>

#include "data/codec.h"
#include "data/session.h"
#include "exchange/webrecipe.h"
#include "network/webfetch.h"

namespace pottiva {

int ImportWebCommand(const fs::path& folder, const std::optional<std::string>& book,
                     const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const auto fail = [&](const Error& e) {
        err << "pottiva-cli: " << e.message << '\n';
        return static_cast<int>(e.code);
    };
    const auto usage = [&](const std::string& why) {
        err << "pottiva-cli: " << why << "\nTry 'pottiva-cli --help'.\n";
        return static_cast<int>(ErrorCode::Refused);
    };
    std::optional<std::string> source;
    std::optional<std::string> bookArg;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--book") {
            if (i + 1 >= args.size() || bookArg)
                return usage("--book needs one FILE.");
            bookArg = args[++i];
        } else if (!source) {
            source = args[i];
        } else {
            return usage("\"import-web\" takes one FILE or URL.");
        }
    }
    if (!source)
        return usage("\"import-web\" needs a FILE or a URL.");

    std::string file;
    if (bookArg) {
        auto b = Utf8ToCp1252(*bookArg);
        if (!b)
            return fail(b.error());
        file = *b;
    } else if (book) {
        file = *book;
    } else {
        auto current = CurrentBook(folder);
        if (!current)
            return fail(FileError(current.error().message + " Use --book FILE."));
        file = *current;
    }

    const bool web = IsWebAddress(*source);
    auto page = web ? FetchWebPage(*source) : ReadWebPageFile(fs::path(*source));
    if (!page)
        return fail(page.error());
    auto report = ImportWebRecipe(folder, file, *page, web ? *source : std::string());
    if (!report)
        return fail(report.error());
    out << report->message << '\n';
    return 0;
}

}  // namespace pottiva
