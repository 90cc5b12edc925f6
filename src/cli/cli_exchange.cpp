// Exchange files, the Meal-Master import and the HTML page: each prints
// what the window would show when it is done.

#include <iostream>
#include <optional>

#include "cli/command.h"
#include "data/codec.h"
#include "data/recipebook.h"
#include "data/settings.h"
#include "exchange/exchangefile.h"
#include "exchange/htmlexport.h"
#include "exchange/mealmaster.h"
#include "exchange/mealmasterexport.h"

namespace pottiva::cli {
namespace {

// export-mm OUT [NAME]... [--encoding cp437|cp1252]
int ExportMealMasterFile(const Context& c, const std::vector<std::string>& args)
{
    // Code page 437 is the default. "cp1252" and "windows-1252" both choose the Windows encoding.
    MealMasterEncoding encoding = MealMasterEncoding::Dos437;
    std::optional<fs::path> out;
    std::vector<std::string> names;
    // The first word that is not --encoding is OUT and every later one is a recipe name, so
    // --encoding may stand anywhere. For example, "out.mm --encoding cp1252 Soup" writes Soup in
    // cp1252.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--encoding") {
            if (i + 1 >= args.size())
                return c.usage("--encoding needs cp437 or cp1252.");
            const std::string& e = args[++i];
            if (e == "cp437")
                encoding = MealMasterEncoding::Dos437;
            else if (e == "cp1252" || e == "windows-1252")
                encoding = MealMasterEncoding::Windows1252;
            else
                return c.usage("--encoding needs cp437 or cp1252, not \"" + e + "\".");
        } else if (!out) {
            // OUT stays a path as typed and is not converted like the names.
            out = fs::path(args[i]);
        } else {
            auto name = Arg(args[i]);
            if (!name)
                return c.fail(name.error());
            names.push_back(std::move(*name));
        }
    }
    if (!out)
        return c.usage("export-mm needs the file to write.");
    return WithBook(c, [&](const std::string& file) {
        MealMasterExport exported;
        // With no names the whole cookbook is exported through its name index. Each recipe is read
        // at its stored offset when the callback asks for index i.
        if (names.empty()) {
            auto book = MappedFile::open(c.folder / file);
            if (!book)
                return c.fail(book.error());
            const std::string_view bytes = book->bytes();
            const NameIndex index = book::Index(bytes);
            exported = ExportMealMaster(
                index.nameOffsets.size(), [&](std::size_t i) { return book::ReadAt(bytes, index.nameOffsets[i]); },
                encoding);
        } else {
            // Named recipes are read one by one, and the first that cannot be read ends the
            // command before any file is written.
            std::vector<Recipe> recipes;
            for (const auto& n : names) {
                auto r = ReadRecipe(c.folder, file, n);
                if (!r)
                    return c.fail(r.error());
                recipes.push_back(std::move(*r));
            }
            exported = ExportMealMaster(recipes, encoding);
        }
        // The file is written only after the whole export is built. Its message is printed without
        // conversion.
        auto message = WriteMealMasterFile(*out, exported);
        if (!message)
            return c.fail(message.error());
        c.out << *message << '\n';
        return kOk;
    });
}

}  // namespace

void RegisterExchangeCommands(CommandTable& table)
{
    table.add("Exchange",
              {
                  {"import-mm", "MMFILE", "append the recipes of a Meal-Master file", 1, 1,
                   [](const Context& c, const auto& a) {
                       return WithBook(c, [&](const std::string& file) {
                           auto report = ImportMealMaster(c.folder, file, fs::path(a[0]));
                           if (!report)
                               return c.fail(report.error());
                           // A stop with nothing imported is a plain failure, and the report's
                           // message becomes the error.
                           if (report->stoppedShort() && report->imported == 0)
                               return c.fail(FileError(report->message));
                           // Recipes read before the damage are in the cookbook: a
                           // script must tell that from "nothing changed", so the
                           // status is success and the damage goes to standard error.
                           std::string said = report->message;
                           if (report->stoppedShort()) {
                               // The last occurrence of a space followed by the stop reason is cut
                               // from the message, so the reason goes only to standard error.
                               if (const auto at = said.rfind(" " + report->stopped); at != std::string::npos)
                                   said.erase(at, report->stopped.size() + 1);
                           }
                           c.out << said << '\n';
                           if (report->stoppedShort())
                               c.err << "pottiva-cli: " << report->stopped << '\n';
                           return kOk;
                       });
                   }},
                  {"export-mm", "OUT [NAME]... [--encoding cp437|cp1252]",
                   "write the named recipes (none named: the whole cookbook) to the Meal-Master file OUT, in code "
                   "page 437 unless --encoding says otherwise",
                   1, kAnyNumber, [](const Context& c, const auto& a) { return ExportMealMasterFile(c, a); }},
                  {"export-pvx", "NAME [OUT]",
                   "write the recipe's exchange file to OUT, or into the program folder named after the time; print "
                   "its name",
                   1, 2,
                   [](const Context& c, const auto& a) {
                       auto name = Arg(a[0]);
                       if (!name)
                           return c.fail(name.error());
                       return WithBook(c, [&](const std::string& file) {
                           // With OUT given, the file goes there and OUT is echoed as typed.
                           // Without it, WriteExchangeFile picks the name and that name is printed
                           // converted.
                           if (a.size() > 1) {
                               auto done = WriteExchangeFileTo(c.folder, {file, *name}, fs::path(a[1]));
                               if (!done)
                                   return c.fail(done.error());
                               c.out << a[1] << '\n';
                               return kOk;
                           }
                           auto written = WriteExchangeFile(c.folder, {file, *name});
                           if (!written)
                               return c.fail(written.error());
                           c.line(*written);
                           return kOk;
                       });
                   }},
                  {"import-pvx", "FILE",
                   "append the recipes of an exchange or cookbook file, leaving out those the cookbook holds; "
                   "print how many were added and skipped",
                   1, 1,
                   [](const Context& c, const auto& a) {
                       return WithBook(c, [&](const std::string& file) {
                           auto added = ImportExchangeFile(c.folder, file, fs::path(a[0]));
                           if (!added)
                               return c.fail(added.error());
                           // The report's message, which the help says tells how many recipes were
                           // added and skipped, is printed without conversion.
                           c.out << added->message << '\n';
                           return kOk;
                       });
                   }},
                  {"export-html", "NAME OUT", "save the recipe as an HTML page", 2, 2,
                   [](const Context& c, const auto& a) {
                       auto name = Arg(a[0]);
                       if (!name)
                           return c.fail(name.error());
                       auto settings = LoadSettings(c.folder);
                       if (!settings)
                           return c.fail(settings.error());
                       // The home page address from the settings is converted to the file code
                       // page. A failed conversion stops the command before the recipe is read.
                       auto url = Utf8ToCp1252(settings->homePageUrl);
                       if (!url)
                           return c.fail(url.error());
                       return WithBook(c, [&](const std::string& file) {
                           auto r = ReadRecipe(c.folder, file, *name);
                           if (!r)
                               return c.fail(r.error());
                           // The page is built from the recipe by HtmlPageOf and written to OUT as
                           // typed, with the converted address.
                           auto done = WriteHtmlPage(fs::path(a[1]), HtmlPageOf(*r), *url);
                           return done ? kOk : c.fail(done.error());
                       });
                   }},
              });
}

}  // namespace pottiva::cli
