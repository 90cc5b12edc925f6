// Recipes from web pages: a saved page, a JSON-LD file or a web address, on
// the reader the "Import from web page..." window uses.

#include <iostream>
#include <optional>

#include "cli/command.h"
#include "exchange/webrecipe.h"
#include "network/webfetch.h"

namespace pottiva::cli {
namespace {

// Appends the recipe of the page to the cookbook (its own --book, else the
// one the command line names, else the current one). Exit status 0 imported,
// 2 the page holds no recipe (the message says why), 3 a file or the network
// failed.
int ImportWebCommand(const Context& c, const std::vector<std::string>& args)
{
    std::optional<std::string> source;
    std::optional<std::string> bookArg;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--book") {
            if (i + 1 >= args.size() || bookArg)
                return c.usage("--book needs one FILE.");
            bookArg = args[++i];
        } else if (!source) {
            source = args[i];
        } else {
            return c.usage("\"import-web\" takes one FILE or URL.");
        }
    }
    if (!source)
        return c.usage("\"import-web\" needs a FILE or a URL.");

    Context into = c;
    if (bookArg) {
        auto b = Arg(*bookArg);
        if (!b)
            return c.fail(b.error());
        into.book = *b;
    }
    return WithBook(into, [&](const std::string& file) {
        const bool web = IsWebAddress(*source);
        auto page = web ? FetchWebPage(*source, kWebPageMaxBytes) : ReadWebPageFile(fs::path(*source));
        if (!page)
            return c.fail(page.error());
        auto report = ImportWebRecipe(c.folder, file, *page, web ? *source : std::string());
        if (!report)
            return c.fail(report.error());
        c.out << report->message << '\n';
        return kOk;
    });
}

}  // namespace

void RegisterWebCommands(CommandTable& table)
{
    table.add("Exchange", {
                              {"import-web", "FILE|URL [--book FILE]",
                               "append the recipe (schema.org Recipe) of a saved web page, a JSON-LD file or a web "
                               "address; exit 2 when the page holds none, 3 when the file or the network fails",
                               1, 3, ImportWebCommand},
                          });
}

}  // namespace pottiva::cli
