// The side files every cookbook shares: dish types, ingredient vocabulary
// and picture register, as their editors and the new recipe window use them.

#include <iostream>

#include "cli/command.h"
#include "data/codec.h"
#include "data/recipebook.h"
#include "data/sidefiles.h"
#include "find/findfiles.h"
#include "find/listorder.h"
#include "kitchen/newingredients.h"

namespace pottiva::cli {

namespace {

// What "New ingredients?" would offer after an import of the whole cookbook,
// every word taken: appended to the vocabulary in one write, in the order
// of that window's list.
int AddAllNewIngredients(const Context& c)
{
    // The work runs inside WithBook, which hands it the cookbook file name, and WithBook's result
    // is the command's status.
    return WithBook(c, [&](const std::string& file) {
        auto book = OpenCookbookToSearch(c.folder, file);
        if (!book)
            return c.fail(book.error());
        auto vocabulary = ReadVocabulary(c.folder);
        if (!vocabulary)
            return c.fail(vocabulary.error());
        // The collector starts from the vocabulary, so words it already holds are not taken again.
        NewIngredientCollector collector(*vocabulary);
        collector.addRecords(book->bytes());
        std::vector<std::string> words = collector.take();
        // Sorted in the list order of the environment's locale before writing, so the appended
        // words and the printed lines share one order.
        SortForList(words, ListLocaleOfEnvironment());
        // All words go in one AppendVocabulary call. If it fails, nothing is printed.
        if (auto added = AppendVocabulary(c.folder, words); !added)
            return c.fail(added.error());
        for (const auto& w : words)
            c.line(w);
        return kOk;
    });
}

}  // namespace

void RegisterEditCommands(CommandTable& table)
{
    table.add("Side files",
              {
                  {"types", "", "the dish types", 0, 0,
                   [](const Context& c, const auto&) {
                       auto types = ReadDishTypes(c.folder);
                       if (!types)
                           return c.fail(types.error());
                       for (const auto& t : *types)
                           c.line(t);
                       return kOk;
                   }},
                  {"vocabulary", "", "the ingredient vocabulary", 0, 0,
                   [](const Context& c, const auto&) {
                       auto words = ReadVocabulary(c.folder);
                       if (!words)
                           return c.fail(words.error());
                       for (const auto& w : *words)
                           c.line(w);
                       return kOk;
                   }},
                  {"picture", "NAME", "the picture file registered for a recipe", 1, 1,
                   [](const Context& c, const auto& a) {
                       auto name = Arg(a[0]);
                       if (!name)
                           return c.fail(name.error());
                       auto path = FindPicture(c.folder, *name);
                       if (!path)
                           return c.fail(path.error());
                       // FindPicture reports a failed read as an error and a recipe without an
                       // entry as an empty optional. Only the empty optional becomes NotFound.
                       if (!path->has_value())
                           return c.fail(NotFound("No picture is registered for \"" + a[0] + "\"."));
                       // The registered path is printed converted to UTF-8.
                       c.line(**path);
                       return kOk;
                   }},
                  {"set-picture", "NAME PATH", "register or replace a recipe's picture", 2, 2,
                   [](const Context& c, const auto& a) {
                       auto name = Arg(a[0]);
                       if (!name)
                           return c.fail(name.error());
                       auto path = Arg(a[1]);
                       if (!path)
                           return c.fail(path.error());
                       auto done = SetPicture(c.folder, *name, *path);
                       return done ? kOk : c.fail(done.error());
                   }},
                  {"new-ingredients", "NAME | --all",
                   "the ingredient words of a recipe that the vocabulary lacks; with --all, those of every recipe "
                   "of the cookbook, each once, added to the vocabulary and shown",
                   1, 1,
                   [](const Context& c, const auto& a) {
                       // "--all" is checked before any conversion, so this argument always means
                       // every recipe and never a recipe of that name.
                       if (a[0] == "--all")
                           return AddAllNewIngredients(c);
                       auto name = Arg(a[0]);
                       if (!name)
                           return c.fail(name.error());
                       return WithBook(c, [&](const std::string& file) {
                           auto r = ReadRecipe(c.folder, file, *name);
                           if (!r)
                               return c.fail(r.error());
                           auto words = ReadVocabulary(c.folder);
                           if (!words)
                               return c.fail(words.error());
                           // Only this recipe's ingredients are compared and nothing is written,
                           // unlike with --all.
                           for (const auto& w : NewIngredientWords(r->ingredients, *words))
                               c.line(w);
                           return kOk;
                       });
                   }},
              });
}

}  // namespace pottiva::cli
