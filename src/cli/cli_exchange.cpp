// Exchange files, the Meal-Master import and the HTML page: each prints
// what the window would show when it is done.

#include <iostream>

#include "cli/command.h"
#include "data/codec.h"
#include "data/recipebook.h"
#include "data/settings.h"
#include "exchange/exchangefile.h"
#include "exchange/htmlexport.h"
#include "exchange/mealmaster.h"

namespace pottiva::cli {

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
                           if (report->stoppedShort() && report->imported == 0)
                               return c.fail(FileError(report->message));
                           // Recipes read before the damage are in the cookbook: a
                           // script must tell that from "nothing changed", so the
                           // status is success and the damage goes to standard error.
                           std::string said = report->message;
                           if (report->stoppedShort()) {
                               if (const auto at = said.rfind(" " + report->stopped); at != std::string::npos)
                                   said.erase(at, report->stopped.size() + 1);
                           }
                           c.out << said << '\n';
                           if (report->stoppedShort())
                               c.err << "pottiva-cli: " << report->stopped << '\n';
                           return kOk;
                       });
                   }},
                  {"export-pvx", "NAME [OUT]",
                   "write the recipe's exchange file to OUT, or into the program folder named after the time; print "
                   "its name",
                   1, 2,
                   [](const Context& c, const auto& a) {
                       auto name = Arg(a[0]);
                       if (!name)
                           return c.fail(name.error());
                       return WithBook(c, [&](const std::string& file) {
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
                       auto url = Utf8ToCp1252(settings->homePageUrl);
                       if (!url)
                           return c.fail(url.error());
                       return WithBook(c, [&](const std::string& file) {
                           auto r = ReadRecipe(c.folder, file, *name);
                           if (!r)
                               return c.fail(r.error());
                           auto done = WriteHtmlPage(fs::path(a[1]), HtmlPageOf(*r), *url);
                           return done ? kOk : c.fail(done.error());
                       });
                   }},
              });
}

}  // namespace pottiva::cli
