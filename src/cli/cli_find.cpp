// Finding recipes: the search and the fridge on the logic of their windows.
// Both work in memory and leave the windows' scratch files alone, so a
// script never disturbs a search window that is open on the same folder.

#include <algorithm>
#include <initializer_list>
#include <iostream>
#include <map>
#include <optional>

#include "cli/command.h"
#include "data/codec.h"
#include "data/sidefiles.h"
#include "find/findfiles.h"
#include "find/fridge.h"
#include "find/listorder.h"
#include "find/recipesearch.h"

namespace pottiva::cli {
namespace {

// The values of options that may come several times: "--name VALUE" pairs.
struct Options {
    std::map<std::string, std::vector<std::string>> values;
    std::string unknown;  // the first argument that is no known option
    std::string missing;  // an option without its value
};

Options ParseOptions(const std::vector<std::string>& args, std::initializer_list<const char*> known)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const bool isKnown = std::any_of(known.begin(), known.end(), [&](const char* k) { return args[i] == k; });
        if (!isKnown) {
            o.unknown = args[i];
            break;
        }
        if (i + 1 >= args.size()) {
            o.missing = args[i];
            break;
        }
        o.values[args[i]].push_back(args[i + 1]);
    }
    return o;
}

void PrintSorted(const Context& c, std::vector<std::string> names)
{
    SortForList(names, ListLocaleOfEnvironment());
    for (const auto& n : names)
        c.line(n);
}

int SearchCommand(const Context& c, const std::vector<std::string>& args)
{
    const Options o = ParseOptions(args, {"--type", "--max-time", "--ingredient", "--words"});
    if (!o.unknown.empty())
        return c.usage("Unknown argument \"" + o.unknown + "\" for \"search\".");
    if (!o.missing.empty())
        return c.usage(o.missing + " needs a value.");
    const auto type = o.values.find("--type");
    const auto max = o.values.find("--max-time");
    if (max == o.values.end() || max->second.size() > 1 || (type != o.values.end() && type->second.size() > 1))
        return c.usage("\"search\" needs --max-time once, and --type at most once (without it, every type).");
    // Without a type, every type, as "(All types)" in the window.
    std::optional<std::string> typeBytes;
    if (type != o.values.end()) {
        auto t = Arg(type->second.front());
        if (!t)
            return c.fail(t.error());
        typeBytes = std::move(*t);
    }
    const auto ingredientArgs = o.values.find("--ingredient");
    auto ingredients = Args(ingredientArgs == o.values.end() ? std::vector<std::string>() : ingredientArgs->second);
    if (!ingredients)
        return c.fail(ingredients.error());
    // Several --words add their words: every one must occur.
    std::string text;
    if (const auto words = o.values.find("--words"); words != o.values.end()) {
        for (const auto& w : words->second) {
            auto bytes = Arg(w);
            if (!bytes)
                return c.fail(bytes.error());
            text += *bytes + ' ';
        }
    }
    auto types = ReadDishTypes(c.folder);
    if (!types)
        return c.fail(types.error());
    auto criteria =
        CheckSearchRequest(*types, std::move(typeBytes), max->second.front(), std::move(*ingredients), text);
    if (!criteria)
        return c.fail(criteria.error());
    return WithBook(c, [&](const std::string& file) {
        auto book = OpenCookbookToSearch(c.folder, file);
        if (!book)
            return c.fail(book.error());
        // The index the window writes as it opens, walked as its search walks it.
        const std::string index = search::IndexBytes(book->bytes());
        PrintSorted(c, search::Run(index, book->bytes(), *criteria).hits);
        return kOk;
    });
}

int FridgeCommand(const Context& c, const std::vector<std::string>& args)
{
    const Options o = ParseOptions(args, {"--have", "--fridge"});
    if (!o.unknown.empty())
        return c.usage("Unknown argument \"" + o.unknown + "\" for \"fridge\".");
    if (!o.missing.empty())
        return c.usage(o.missing + " needs a value.");
    const auto haveArgs = o.values.find("--have");
    auto have = Args(haveArgs == o.values.end() ? std::vector<std::string>() : haveArgs->second);
    if (!have)
        return c.fail(have.error());
    // A word names an entry as a line of a fridge file does.
    std::vector<std::string> lines;
    for (const auto& w : *have)
        lines.push_back(LowerCp1252(w));
    if (const auto files = o.values.find("--fridge"); files != o.values.end()) {
        for (const auto& f : files->second) {
            auto fromFile = ReadFridgeFile(fs::path(f));
            if (!fromFile)
                return c.fail(fromFile.error());
            lines.insert(lines.end(), fromFile->begin(), fromFile->end());
        }
    }
    auto vocabulary = ReadVocabularyToSearch(c.folder);
    if (!vocabulary)
        return c.fail(vocabulary.error());
    // The window's ingredient list is sorted; the first entry that a word
    // names is the first in that order.
    SortForList(*vocabulary, ListLocaleOfEnvironment());
    return WithBook(c, [&](const std::string& file) {
        auto book = OpenCookbookToSearch(c.folder, file);
        if (!book)
            return c.fail(book.error());
        const std::vector<bool> ticks = FridgeTicks(*vocabulary, lines);
        std::vector<std::string> atHome;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            if (ticks[i])
                atHome.push_back((*vocabulary)[i]);
        }
        // Nothing at home: the window does not search.
        if (atHome.empty())
            return kOk;
        PrintSorted(c, FridgeHits(book->bytes(), *vocabulary, atHome, CountNameTags(book->bytes())));
        return kOk;
    });
}

}  // namespace

void RegisterFindCommands(CommandTable& table)
{
    table.add("Finding recipes (names in the order the windows list them)",
              {
                  {"search", "[--type T] --max-time M [--ingredient X]... [--words TEXT]...",
                   "the recipes of dish type T (without --type, of every type) that take at most M minutes (one of "
                   "0, 10, ... 300), whose ingredients, in small letters, hold every X, and whose name, ingredients "
                   "or method hold every word of TEXT, ignoring case and accents",
                   0, kAnyNumber, SearchCommand},
                  {"fridge", "[--have WORD]... [--fridge FILE.kyl]",
                   "the recipes that can be cooked from what is at home: the vocabulary entries equal to a WORD or to "
                   "a line of the fridge file, ignoring case",
                   0, kAnyNumber, FridgeCommand},
              });
}

}  // namespace pottiva::cli
