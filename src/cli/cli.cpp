#include "cli/cli.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "books/backup.h"
#include "cli/cli_web.h"
#include "data/catalogue.h"
#include "data/codec.h"
#include "data/folderlock.h"
#include "data/programfolder.h"
#include "data/recipebook.h"
#include "data/session.h"
#include "data/settings.h"
#include "data/sidefiles.h"
#include "drinks/drinkfile.h"
#include "drinks/glasses.h"
#include "edit/newingredients.h"
#include "exchange/exchangefile.h"
#include "exchange/htmlexport.h"
#include "exchange/mealmaster.h"
#include "find/findfiles.h"
#include "find/fridge.h"
#include "find/listorder.h"
#include "find/recipesearch.h"
#include "network/curlftpclient.h"
#include "network/ftpsession.h"
#include "network/netdownload.h"
#include "network/netindex.h"
#include "network/netupload.h"
#include "network/publish.h"
#include "nutrition/calculator.h"
#include "nutrition/nutritiontable.h"
#include "planning/compose.h"
#include "planning/printouts.h"

namespace pottiva {

namespace {

constexpr const char* kUsage =
    "Usage: pottiva-cli [--folder DIR] [--book FILE] COMMAND [ARGUMENTS]\n"
    "\n"
    "Works on the cookbooks of a Pottiva program folder (default: the folder of\n"
    "this program). Recipes are read from and written to the current cookbook\n"
    "(line 1 of \"pottiva.ini\", else the first book of \"bocker.txt\") unless --book\n"
    "names another cookbook file.\n"
    "Text in and out is UTF-8.\n"
    "\n"
    "Recipes:\n"
    "  names                   one recipe name per line, in file order\n"
    "  show NAME               the recipe in its tagged layout, one value per line\n"
    "  add                     append the recipe read from standard input (same layout)\n"
    "  replace NAME            replace the named recipe with the one on standard input\n"
    "  delete NAME             delete the named recipe\n"
    "\n"
    "Cookbooks:\n"
    "  books                   title<TAB>file per book; \"* \" marks the current book\n"
    "  add-book TITLE [FILE]   add an empty cookbook (FILE defaults to BOOKn.TXT)\n"
    "  delete-book TITLE       delete a cookbook and its file\n"
    "  use TITLE               make a cookbook the current one\n"
    "\n"
    "Side files:\n"
    "  types                   the dish types\n"
    "  vocabulary              the ingredient vocabulary\n"
    "  picture NAME            the picture file registered for a recipe\n"
    "  set-picture NAME PATH   register or replace a recipe's picture\n"
    "  new-ingredients NAME    the ingredient words of a recipe that the vocabulary lacks\n"
    "\n"
    "Backup:\n"
    "  backup DIR [WHAT]       copy the current cookbook and \"drinkar.txt\" into DIR;\n"
    "                          WHAT is both (default), recipes or drinks\n"
    "\n"
    "Nutrition (\"index.txt\", values per 100 g):\n"
    "  nutrition PREFIX        the first food whose name starts with PREFIX (first letter\n"
    "                          made a capital, the rest small): its name and ten values\n"
    "  kcal NAME=GRAMS...      the ten totals of a meal, \"label<TAB>total unit\" per line;\n"
    "                          exit 1 for a name not in the table, 2 for an amount that\n"
    "                          is not a number\n"
    "\n"
    "Exchange:\n"
    "  import-mm MMFILE        append the recipes of a Meal-Master file\n"
    "  export-pvx NAME [OUT]   write the recipe's exchange file to OUT, or into the\n"
    "                          program folder named after the time; print its name\n"
    "  import-pvx FILE         append the recipes of an exchange or cookbook file\n"
    "  export-html NAME OUT    save the recipe as an HTML page\n"
    "  import-web FILE|URL [--book FILE]\n"
    "                          append the recipe (schema.org Recipe) of a saved web page,\n"
    "                          a JSON-LD file or a web address; exit 2 when the page\n"
    "                          holds none, 3 when the file or the network fails\n"
    "\n"
    "Drinks (\"drinkar.txt\"):\n"
    "  drinks [--glass G]...   the drink names in file order; with --glass only the drinks\n"
    "                          whose glass line is one of the G given, each a glass of the\n"
    "                          drink list's filter: (Unknown), Beer, Brandy, Champagne,\n"
    "                          Cocktail, Coffecup, Collins, Cordial, Highball, Oldfashioned,\n"
    "                          Pousse, Punch, Shot, Sour, Wine\n"
    "  drink NAME              the drink's record as the drink file holds it\n"
    "Finding recipes (names in the order the windows list them):\n"
    "  search --type T --max-time M [--ingredient X]...\n"
    "                          the recipes of dish type T that take at most M minutes\n"
    "                          (one of 0, 10, ... 300) and whose ingredients, in small\n"
    "                          letters, hold every X\n"
    "  fridge [--have WORD]... [--fridge FILE.kyl]\n"
    "                          the recipes that can be cooked from what is at home: the\n"
    "                          vocabulary entries equal to a WORD or to a line of the\n"
    "                          fridge file, ignoring case\n"
    "\n"
    "Weekly menu and printing:\n"
    "  menu [OPTIONS]          a suggestion for each day of the week, \"day<TAB>dish\"\n"
    "                          per line, with \"<TAB>+\" when the day has more candidates;\n"
    "                          --light, --casual (default) or --special: the kind of meal;\n"
    "                          --ingredient WORD (repeatable): the dish must contain WORD;\n"
    "                          --seed N: draw from a fixed seed instead of the time of day;\n"
    "                          --report: the lines of the printed menu instead\n"
    "  print-text NAME [--grocery]\n"
    "                          the lines the printout of the recipe (or of its grocery\n"
    "                          list) has, margins included\n"
    "\n"
    "\n"
    "Recipe server (server, user, password and port from \"settings.ini\"):\n"
    "  download CATEGORY NAME [--as NEWNAME]\n"
    "                          fetch a published recipe and append it to the cookbook;\n"
    "                          CATEGORY is a category's name or folder as the server's\n"
    "                          \"network.txt\" lists it; a NAME that already occurs in the\n"
    "                          cookbook is refused unless --as gives another name\n"
    "  upload NAME             send the recipe to the server's upload folder and print\n"
    "                          the file name it has there\n"
    "  publish UPLOADED.pvx --category FOLDER --server-root DIR\n"
    "                          on the server: move an uploaded recipe into the category\n"
    "                          folder below DIR/pottiva and list it in its \"netindex.txt\"\n"
    "\n"
    "Exit status: 0 done, 1 not found, 2 refused input, 3 file error or a failed\n"
    "connection or transfer.\n";

constexpr int kOk = 0;
constexpr int kUsageError = 2;

struct Context {
    fs::path folder;
    std::optional<std::string> book;  // Windows-1252
    std::istream& in;
    std::ostream& out;
    std::ostream& err;

    int fail(const Error& e) const
    {
        err << "pottiva-cli: " << e.message << '\n';
        return static_cast<int>(e.code);
    }
    int usage(const std::string& why) const
    {
        err << "pottiva-cli: " << why << "\nTry 'pottiva-cli --help'.\n";
        return kUsageError;
    }
    void line(std::string_view cp1252) const { out << Cp1252ToUtf8(cp1252) << '\n'; }

    Result<std::string> currentBook() const
    {
        if (book)
            return *book;
        auto current = CurrentBook(folder);
        if (!current)
            return FileError(current.error().message + " Use --book FILE.");
        return current;
    }
};

Result<std::string> Arg(const std::string& utf8)
{
    return Utf8ToCp1252(utf8);
}

// The tagged layout that `show` prints and `add` and `replace` read.
Result<Recipe> ParseRecord(std::string_view bytes)
{
    const auto lines = SplitLines(bytes);
    auto bad = [](const std::string& why) {
        return Refused("The recipe on standard input is not in the tagged layout: " + why);
    };
    const std::string_view expected[] = {tag::kName, {}, tag::kServings, {}, tag::kTime, {}, tag::kIngredients};
    if (lines.size() < 7)
        return bad("it has too few lines.");
    for (std::size_t i = 0; i < 7; i += 2) {
        if (lines[i] != expected[i])
            return bad("line " + std::to_string(i + 1) + " must read \"" + Cp1252ToUtf8(expected[i]) + "\".");
    }
    Recipe r;
    r.name = lines[1];
    r.servings = lines[3];
    r.time = lines[5];
    std::size_t i = 7;
    while (i < lines.size() && lines[i] != tag::kMethod)
        r.ingredients.push_back(lines[i++]);
    if (i == lines.size())
        return bad("the line \"[G\xC3\x96RA]\" is missing.");
    ++i;
    while (i < lines.size() && lines[i] != tag::kType)
        r.method.push_back(lines[i++]);
    if (i == lines.size())
        return bad("the line \"[TYP]\" is missing.");
    ++i;
    if (lines.size() - i != 1)
        return bad("exactly one line, the dish type, must follow \"[TYP]\".");
    r.type = lines[i];
    return r;
}

Result<Recipe> RecordFromInput(std::istream& in)
{
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bytes = Utf8ToCp1252(utf8);
    if (!bytes)
        return bytes.error();
    return ParseRecord(*bytes);
}

int ShowRecord(const Context& c, const Recipe& r)
{
    c.line(tag::kName);
    c.line(r.name);
    c.line(tag::kServings);
    c.line(r.servings);
    c.line(tag::kTime);
    c.line(r.time);
    c.line(tag::kIngredients);
    for (const auto& l : r.ingredients)
        c.line(l);
    c.line(tag::kMethod);
    for (const auto& l : r.method)
        c.line(l);
    c.line(tag::kType);
    c.line(r.type);
    return kOk;
}

using Command = std::function<int(const Context&, const std::vector<std::string>&)>;

struct CommandInfo {
    std::size_t minArgs;
    std::size_t maxArgs;
    Command run;
};

// Resolves the book and the first argument, the two things most commands need.
template <class F>
int WithBook(const Context& c, F f)
{
    auto file = c.currentBook();
    if (!file)
        return c.fail(file.error());
    return f(*file);
}

// kcal takes any number of NAME=GRAMS arguments.
constexpr std::size_t kAnyNumber = static_cast<std::size_t>(-1);

// The nutrition table's two commands, on the logic the index window and the
// calorie calculator use.
int FindNutrition(const Context& c, const std::string& prefix)
{
    auto text = Arg(prefix);
    if (!text)
        return c.fail(text.error());
    if (text->empty())
        return c.usage("PREFIX must not be empty.");
    auto table = ReadNutritionTable(c.folder);
    if (!table)
        return c.fail(table.error());
    const auto row = FindIngredient(*table, *text);
    if (!row)
        return c.fail(NotFound(std::string(kIngredientNotFound) + ": no name in \"" + std::string(kNutritionFile)
                               + "\" starts with \"" + Cp1252ToUtf8(FindKey(*text)) + "\"."));
    const NutritionRecord& record = (*table)[*row];
    c.line(record.name);
    for (const auto& v : record.values)
        c.line(v);
    return kOk;
}

int CountKcal(const Context& c, const std::vector<std::string>& args)
{
    std::vector<MealEntry> meal;
    for (const auto& a : args) {
        const auto eq = a.rfind('=');
        if (eq == std::string::npos)
            return c.usage("\"" + a + "\" is not NAME=GRAMS.");
        auto name = Arg(a.substr(0, eq));
        if (!name)
            return c.fail(name.error());
        auto amount = Arg(a.substr(eq + 1));
        if (!amount)
            return c.fail(amount.error());
        if (auto grams = ParseAmount(*amount); !grams)
            return c.fail(grams.error());
        meal.push_back({*name, *amount});
    }
    auto count = CountMeal(c.folder, meal);
    if (!count)
        return c.fail(count.error());
    if (!count->missing.empty()) {
        std::string names;
        for (std::size_t k : count->missing)
            names += (names.empty() ? "\"" : ", \"") + Cp1252ToUtf8(meal[k].name) + "\"";
        return c.fail(NotFound("Not in the nutrition table \"" + std::string(kNutritionFile) + "\": " + names + "."));
    }
    const auto texts = TotalTexts(count->totals);
    for (std::size_t i = 0; i < texts.size(); ++i)
        c.out << kTotalLabels[i] << '\t' << texts[i] << '\n';
    return kOk;
}

const std::map<std::string, CommandInfo>& Commands()
{
    static const std::map<std::string, CommandInfo> commands = {
        {"names",
         {0, 0,
          [](const Context& c, const auto&) {
              return WithBook(c, [&](const std::string& file) {
                  auto names = ReadRecipeNames(c.folder, file);
                  if (!names)
                      return c.fail(names.error());
                  for (const auto& n : *names)
                      c.line(n);
                  return kOk;
              });
          }}},
        {"show",
         {1, 1,
          [](const Context& c, const auto& a) {
              auto name = Arg(a[0]);
              if (!name)
                  return c.fail(name.error());
              return WithBook(c, [&](const std::string& file) {
                  auto r = ReadRecipe(c.folder, file, *name);
                  return r ? ShowRecord(c, *r) : c.fail(r.error());
              });
          }}},
        {"add",
         {0, 0,
          [](const Context& c, const auto&) {
              auto r = RecordFromInput(c.in);
              if (!r)
                  return c.fail(r.error());
              return WithBook(c, [&](const std::string& file) {
                  auto done = AppendRecipe(c.folder, file, *r);
                  return done ? kOk : c.fail(done.error());
              });
          }}},
        {"replace",
         {1, 1,
          [](const Context& c, const auto& a) {
              auto name = Arg(a[0]);
              if (!name)
                  return c.fail(name.error());
              auto r = RecordFromInput(c.in);
              if (!r)
                  return c.fail(r.error());
              return WithBook(c, [&](const std::string& file) {
                  auto done = ReplaceRecipe(c.folder, file, *name, *r);
                  return done ? kOk : c.fail(done.error());
              });
          }}},
        {"delete",
         {1, 1,
          [](const Context& c, const auto& a) {
              auto name = Arg(a[0]);
              if (!name)
                  return c.fail(name.error());
              return WithBook(c, [&](const std::string& file) {
                  auto done = DeleteRecipe(c.folder, file, *name);
                  return done ? kOk : c.fail(done.error());
              });
          }}},
        {"books",
         {0, 0,
          [](const Context& c, const auto&) {
              auto current = c.currentBook();
              auto cat = ReadCatalogue(c.folder, current ? *current : std::string());
              if (!cat)
                  return c.fail(cat.error());
              // The entry the chooser would select: the last that carries the file.
              std::optional<std::size_t> mark;
              for (std::size_t i = 0; i < cat->entries.size(); ++i) {
                  if (current && cat->entries[i].file == *current)
                      mark = i;
              }
              for (std::size_t i = 0; i < cat->entries.size(); ++i) {
                  c.out << (mark == i ? "* " : "  ") << Cp1252ToUtf8(cat->entries[i].title) << '\t'
                        << Cp1252ToUtf8(cat->entries[i].file) << '\n';
              }
              return kOk;
          }}},
        {"add-book",
         {1, 2,
          [](const Context& c, const auto& a) {
              auto title = Arg(a[0]);
              if (!title)
                  return c.fail(title.error());
              // The default name is counted and taken under one lock, so two
              // runs at once never pick the same name.
              auto lock = FolderLock::acquire(c.folder);
              if (!lock)
                  return c.fail(lock.error());
              std::string file;
              if (a.size() > 1) {
                  auto f = Arg(a[1]);
                  if (!f)
                      return c.fail(f.error());
                  file = *f;
              } else {
                  auto cat = ReadCatalogue(c.folder, {});
                  if (!cat)
                      return c.fail(cat.error());
                  file = DefaultNewBook(cat->entries.size()).file;
              }
              auto done = AddBook(c.folder, *title, file);
              if (!done)
                  return c.fail(done.error());
              c.line(file);
              return kOk;
          }}},
        {"delete-book",
         {1, 1,
          [](const Context& c, const auto& a) {
              auto title = Arg(a[0]);
              if (!title)
                  return c.fail(title.error());
              auto done = DeleteBook(c.folder, *title);
              return done ? kOk : c.fail(done.error());
          }}},
        {"use",
         {1, 1,
          [](const Context& c, const auto& a) {
              auto title = Arg(a[0]);
              if (!title)
                  return c.fail(title.error());
              auto file = ChooseBook(c.folder, *title);
              if (!file)
                  return c.fail(file.error());
              c.line(*file);
              return kOk;
          }}},
        {"types",
         {0, 0,
          [](const Context& c, const auto&) {
              auto types = ReadDishTypes(c.folder);
              if (!types)
                  return c.fail(types.error());
              for (const auto& t : *types)
                  c.line(t);
              return kOk;
          }}},
        {"vocabulary",
         {0, 0,
          [](const Context& c, const auto&) {
              auto words = ReadVocabulary(c.folder);
              if (!words)
                  return c.fail(words.error());
              for (const auto& w : *words)
                  c.line(w);
              return kOk;
          }}},
        {"picture",
         {1, 1,
          [](const Context& c, const auto& a) {
              auto name = Arg(a[0]);
              if (!name)
                  return c.fail(name.error());
              auto path = FindPicture(c.folder, *name);
              if (!path)
                  return c.fail(path.error());
              if (!path->has_value())
                  return c.fail(NotFound("No picture is registered for \"" + a[0] + "\"."));
              c.line(**path);
              return kOk;
          }}},
        {"set-picture",
         {2, 2,
          [](const Context& c, const auto& a) {
              auto name = Arg(a[0]);
              if (!name)
                  return c.fail(name.error());
              auto path = Arg(a[1]);
              if (!path)
                  return c.fail(path.error());
              auto done = SetPicture(c.folder, *name, *path);
              return done ? kOk : c.fail(done.error());
          }}},
        {"new-ingredients",
         {1, 1,
          [](const Context& c, const auto& a) {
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
                  for (const auto& w : NewIngredientWords(r->ingredients, *words))
                      c.line(w);
                  return kOk;
              });
          }}},
        {"backup",
         {1, 2,
          [](const Context& c, const auto& a) {
              const std::string what = a.size() > 1 ? a[1] : std::string("both");
              if (what != "both" && what != "recipes" && what != "drinks")
                  return c.usage("WHAT must be both, recipes or drinks.");
              std::string book;
              if (what != "drinks") {
                  auto file = c.currentBook();
                  if (!file)
                      return c.fail(file.error());
                  book = *file;
              }
              const auto names = BackupSelection(book, what != "drinks", what != "recipes");
              auto done = BackupFiles(c.folder, names, fs::path(a[0]));
              if (!done)
                  return c.fail(done.error());
              for (const auto& n : names)
                  c.line(n);
              return kOk;
          }}},
        {"nutrition", {1, 1, [](const Context& c, const auto& a) { return FindNutrition(c, a[0]); }}},
        {"kcal", {1, kAnyNumber, [](const Context& c, const auto& a) { return CountKcal(c, a); }}},
    };
    return commands;
}

// Exchange files, the Meal-Master import and the HTML page: each prints
// what the window would show when it is done.
const std::map<std::string, CommandInfo>& ExchangeCommands()
{
    static const std::map<std::string, CommandInfo> commands = {
        {"import-mm",
         {1, 1,
          [](const Context& c, const auto& a) {
              return WithBook(c, [&](const std::string& file) {
                  auto report = ImportMealMaster(c.folder, file, fs::path(a[0]));
                  if (!report)
                      return c.fail(report.error());
                  if (report->stoppedShort())
                      return c.fail(FileError(report->message));
                  c.out << report->message << '\n';
                  return kOk;
              });
          }}},
        {"export-pvx",
         {1, 2,
          [](const Context& c, const auto& a) {
              auto name = Arg(a[0]);
              if (!name)
                  return c.fail(name.error());
              return WithBook(c, [&](const std::string& file) {
                  if (a.size() > 1) {
                      auto done = WriteExchangeFileTo(c.folder, file, *name, fs::path(a[1]));
                      if (!done)
                          return c.fail(done.error());
                      c.out << a[1] << '\n';
                      return kOk;
                  }
                  auto written = WriteExchangeFile(c.folder, file, *name);
                  if (!written)
                      return c.fail(written.error());
                  c.line(*written);
                  return kOk;
              });
          }}},
        {"import-pvx",
         {1, 1,
          [](const Context& c, const auto& a) {
              return WithBook(c, [&](const std::string& file) {
                  auto added = ImportExchangeFile(c.folder, file, fs::path(a[0]));
                  return added ? kOk : c.fail(added.error());
              });
          }}},
        {"import-web",
         {1, 3, [](const Context& c, const auto& a) { return ImportWebCommand(c.folder, c.book, a, c.out, c.err); }}},
        {"export-html",
         {2, 2,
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
          }}},
    };
    return commands;
}

// The drink file: the list through the glass filter and one record.
int ListDrinkNames(const Context& c, const std::vector<std::string>& args)
{
    GlassFilter filter;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (args[i] != "--glass")
            return c.usage("\"" + args[i] + "\" is not --glass G.");
        if (i + 1 >= args.size())
            return c.usage("--glass needs a glass.");
        const auto glass = GlassForMenu(args[i + 1]);
        if (!glass) {
            std::string known;
            for (const GlassType& g : kGlassTypes)
                known += (known.empty() ? "" : ", ") + std::string(g.menuName);
            return c.fail(
                Refused("\"" + args[i + 1] + "\" is not a glass of the filter. The glasses are: " + known + "."));
        }
        filter.noFilter = false;
        filter.checked[static_cast<std::size_t>(*glass)] = true;
    }
    auto list = ListDrinks(c.folder, filter);
    if (!list)
        return c.fail(list.error());
    for (const auto& name : list->names)
        c.line(name);
    return kOk;
}

const std::map<std::string, CommandInfo>& DrinkCommands()
{
    static const std::map<std::string, CommandInfo> commands = {
        {"drinks", {0, kAnyNumber, [](const Context& c, const auto& a) { return ListDrinkNames(c, a); }}},
        {"drink",
         {1, 1,
          [](const Context& c, const auto& a) {
              auto name = Arg(a[0]);
              if (!name)
                  return c.fail(name.error());
              auto lines = ReadDrinkLines(c.folder, *name);
              if (!lines)
                  return c.fail(lines.error());
              for (const auto& l : *lines)
                  c.line(l);
              return kOk;
          }}},
    };
    return commands;
}

// Finding recipes: the search and the fridge on the logic of their windows.
// Both work in memory and leave the windows' scratch files alone, so a
// script never disturbs a search window that is open on the same folder.

// The values of options that may come several times: "--name VALUE" pairs.
struct Options {
    std::map<std::string, std::vector<std::string>> values;
    std::string unknown;  // the first argument that is no known option
    std::string missing;  // an option without its value
};

Options ParseOptions(const std::vector<std::string>& args, std::initializer_list<const char*> known)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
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
        ++i;
    }
    return o;
}

Result<std::vector<std::string>> Args(const std::vector<std::string>& utf8)
{
    std::vector<std::string> out;
    for (const auto& a : utf8) {
        auto bytes = Arg(a);
        if (!bytes)
            return bytes.error();
        out.push_back(std::move(*bytes));
    }
    return out;
}

void PrintSorted(const Context& c, std::vector<std::string> names)
{
    SortForList(names, ListLocaleOfEnvironment());
    for (const auto& n : names)
        c.line(n);
}

int SearchCommand(const Context& c, const std::vector<std::string>& args)
{
    const Options o = ParseOptions(args, {"--type", "--max-time", "--ingredient"});
    if (!o.unknown.empty())
        return c.usage("Unknown argument \"" + o.unknown + "\" for \"search\".");
    if (!o.missing.empty())
        return c.usage(o.missing + " needs a value.");
    const auto type = o.values.find("--type");
    const auto max = o.values.find("--max-time");
    if (type == o.values.end() || max == o.values.end() || type->second.size() > 1 || max->second.size() > 1)
        return c.usage("\"search\" needs --type and --max-time, once each.");
    auto typeBytes = Arg(type->second.front());
    if (!typeBytes)
        return c.fail(typeBytes.error());
    const auto ingredientArgs = o.values.find("--ingredient");
    auto ingredients = Args(ingredientArgs == o.values.end() ? std::vector<std::string>() : ingredientArgs->second);
    if (!ingredients)
        return c.fail(ingredients.error());
    auto types = ReadDishTypes(c.folder);
    if (!types)
        return c.fail(types.error());
    auto criteria = CheckSearchRequest(*types, *typeBytes, max->second.front(), std::move(*ingredients));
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

// The weekly menu and the printouts, on the logic of the menu and print
// windows.
int ComposeMenu(const Context& c, const std::vector<std::string>& args)
{
    MenuWish wish;
    std::optional<std::uint32_t> seed;
    bool report = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--light" || a == "--casual" || a == "--special") {
            wish.meal = a == "--light" ? MealKind::Light : a == "--special" ? MealKind::Special : MealKind::Casual;
        } else if (a == "--report") {
            report = true;
        } else if (a == "--ingredient" || a == "--seed") {
            if (i + 1 >= args.size())
                return c.usage(a + " needs a value.");
            const std::string& value = args[++i];
            if (a == "--seed") {
                std::uint32_t n = 0;
                const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
                if (ec != std::errc() || end != value.data() + value.size())
                    return c.usage("--seed needs a whole number from 0 to 4294967295.");
                seed = n;
            } else {
                auto word = Arg(value);
                if (!word)
                    return c.fail(word.error());
                wish.ingredients.push_back(*word);
            }
        } else {
            return c.usage("Unknown option \"" + a + "\" for \"menu\".");
        }
    }
    return WithBook(c, [&](const std::string& file) {
        // One generator for the week, so the days do not all draw alike.
        const Draw draw = seed ? SeededDraw(*seed) : TimeOfDayDraw();
        std::array<std::string, 7> dishes;
        std::array<bool, 7> more{};
        for (std::size_t d = 0; d < dishes.size(); ++d) {
            auto composed = Compose(c.folder, file, wish, draw);
            if (!composed)
                return c.fail(composed.error());
            dishes[d] = composed->suggestion;
            more[d] = composed->more();
        }
        if (report) {
            auto settings = LoadSettings(c.folder);
            if (!settings)
                return c.fail(settings.error());
            RecordingPrinter printer;
            PrintMenuReport(printer, dishes, settings->homePageUrl);
            for (const auto& l : printer.texts())
                c.out << l << '\n';
            return kOk;
        }
        for (std::size_t d = 0; d < dishes.size(); ++d)
            c.out << kDayNames[d] << '\t' << Cp1252ToUtf8(dishes[d]) << (more[d] ? "\t+" : "") << '\n';
        return kOk;
    });
}

int PrintText(const Context& c, const std::vector<std::string>& args)
{
    std::optional<std::string> nameArg;
    bool grocery = false;
    for (const std::string& a : args) {
        if (a == "--grocery" && !grocery)
            grocery = true;
        else if (!nameArg)
            nameArg = a;
        else
            return c.usage("print-text takes one NAME and --grocery.");
    }
    if (!nameArg)
        return c.usage("print-text needs the NAME of a recipe.");
    auto name = Arg(*nameArg);
    if (!name)
        return c.fail(name.error());
    return WithBook(c, [&](const std::string& file) {
        auto r = ReadRecipe(c.folder, file, *name);
        if (!r)
            return c.fail(r.error());
        RecordingPrinter printer;
        if (grocery)
            PrintGroceryList(printer, *r);
        else
            PrintRecipe(printer, *r);
        for (const auto& l : printer.texts())
            c.out << l << '\n';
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

const std::map<std::string, CommandInfo>& FindCommands()
{
    static const std::map<std::string, CommandInfo> commands = {
        {"search", {0, kAnyNumber, SearchCommand}},
        {"fridge", {0, kAnyNumber, FridgeCommand}},
    };
    return commands;
}

const std::map<std::string, CommandInfo>& PlanningCommands()
{
    static const std::map<std::string, CommandInfo> commands = {
        {"menu", {0, kAnyNumber, [](const Context& c, const auto& a) { return ComposeMenu(c, a); }}},
        {"print-text", {1, 2, [](const Context& c, const auto& a) { return PrintText(c, a); }}},
    };
    return commands;
}

// The recipe server: the session of the download and upload windows, with
// what they show going to standard error.
constexpr int kNetworkFailure = 3;

// Shows what the windows would show: a notice, or ErrorOut's two texts.
// True when there was anything to show, which for a script is a failure.
bool ShowReports(const Context& c, const FtpReports& reports)
{
    for (const FtpReport& r : reports) {
        if (r.kind == FtpReport::Kind::Notice) {
            c.err << "pottiva-cli: " << r.notice << '\n';
            continue;
        }
        if (r.server)
            c.err << "pottiva-cli: " << ExtendedErrorText(r) << '\n';
        std::string question = CloseQuestionText(r);
        if (const auto crlf = question.find("\r\n"); crlf != std::string::npos)
            question.replace(crlf, 2, "\n");
        c.err << "pottiva-cli: " << question << '\n';
    }
    return !reports.empty();
}

// Opens and connects a session with the settings of the program folder,
// runs `f` on it and closes it.
template <class F>
int WithSession(const Context& c, F f)
{
    auto settings = LoadSettings(c.folder);
    if (!settings)
        return c.fail(settings.error());
    FtpSession session(MakeCurlFtpClient());
    session.loadSettings(FtpSettingsFrom(*settings));
    if (ShowReports(c, session.openSession()))
        return kNetworkFailure;
    if (ShowReports(c, session.connectToServer()) || !session.active())
        return kNetworkFailure;
    const int status = f(session);
    session.closeSession();
    return status;
}

// A folder of its own for the fetched files, gone afterwards.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "pottiva-net-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            fs::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

Result<std::string> FetchedText(FtpSession& session, std::string_view folder, std::string_view name,
                                const fs::path& into, const Context& c, bool& failed)
{
    failed = ShowReports(c, session.hamtaFil(folder, name, into));
    if (failed)
        return std::string();
    return ReadFileBytes(FileIn(into, name));
}

int DownloadCommand(const Context& c, const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    std::optional<std::string> asArg;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--as") {
            if (i + 1 >= args.size() || asArg)
                return c.usage("--as needs one NEWNAME.");
            asArg = args[++i];
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2)
        return c.usage("\"download\" needs a CATEGORY and a NAME.");
    auto category = Arg(positional[0]);
    auto name = Arg(positional[1]);
    auto newName = Arg(asArg.value_or(std::string()));
    for (const auto* a : {&category, &name, &newName}) {
        if (!*a)
            return c.fail(a->error());
    }
    if (asArg && newName->empty())
        return c.usage("--as needs a name that is not empty.");
    return WithBook(c, [&](const std::string& file) {
        auto book = ReadFileBytes(FileIn(c.folder, file));
        if (!book)
            return c.fail(book.error());
        // The window asks for another name; a script says it up front.
        if (!asArg && NameOccurs(*book, *name))
            return c.fail(Refused("\"" + positional[1] + "\" already occurs in the cookbook \"" + Cp1252ToUtf8(file)
                                  + "\". Use --as NEWNAME to download it under another name."));
        if (asArg && NameOccurs(*book, *newName))
            return c.fail(Refused("\"" + *asArg + "\" already occurs in the cookbook \"" + Cp1252ToUtf8(file)
                                  + "\". Choose another name."));
        ScratchFolder scratch;
        if (scratch.path().empty())
            return c.fail(FileError("No temporary folder could be made for the download."));
        return WithSession(c, [&](FtpSession& session) {
            bool failed = false;
            auto network = FetchedText(session, kRecipeRoot, kNetworkIndexFile, scratch.path(), c, failed);
            if (failed)
                return kNetworkFailure;
            if (!network)
                return c.fail(network.error());
            // A category by its name in the tree, else by its folder.
            std::string folder = *category;
            for (const NetNode& node : ParseNetworkIndex(*network).nodes) {
                if (node.text == *category) {
                    folder = node.folder;
                    break;
                }
            }
            auto index = FetchedText(session, CategoryPath(folder), kCategoryIndexFile, scratch.path(), c, failed);
            if (failed)
                return kNetworkFailure;
            if (!index)
                return c.fail(index.error());
            const auto entries = ParseCategoryIndex(*index);
            const auto entry =
                std::find_if(entries.begin(), entries.end(), [&](const NetEntry& e) { return e.name == *name; });
            if (entry == entries.end())
                return c.fail(NotFound("The category \"" + positional[0] + "\" on the server has no recipe \""
                                       + positional[1] + "\"."));
            FtpReports reports;
            auto fetched = FetchPublishedRecipe(session, folder, *entry, scratch.path(), reports);
            if (!fetched)
                return c.fail(fetched.error());
            if (ShowReports(c, reports))
                return kNetworkFailure;
            auto merged = MergeDownloadedRecipe(c.folder, file, *fetched, *newName);
            if (!merged)
                return c.fail(merged.error());
            c.out << kDownloadDone << '\n';
            return kOk;
        });
    });
}

int UploadCommand(const Context& c, const std::vector<std::string>& args)
{
    auto name = Arg(args[0]);
    if (!name)
        return c.fail(name.error());
    return WithBook(c, [&](const std::string& file) {
        // No connection for a recipe that is not there.
        if (auto r = ReadRecipe(c.folder, file, *name); !r)
            return c.fail(r.error());
        return WithSession(c, [&](FtpSession& session) {
            auto sent = UploadRecipe(session, c.folder, file, *name);
            if (!sent)
                return c.fail(sent.error());
            if (ShowReports(c, sent->reports) || !sent->stored)
                return kNetworkFailure;
            c.line(sent->fileName);
            return kOk;
        });
    });
}

int PublishCommand(const Context& c, const std::vector<std::string>& args)
{
    std::optional<std::string> uploaded;
    std::optional<std::string> category;
    std::optional<std::string> root;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--category" || args[i] == "--server-root") {
            auto& slot = args[i] == "--category" ? category : root;
            if (i + 1 >= args.size() || slot)
                return c.usage(args[i] + " needs one value.");
            slot = args[++i];
        } else if (!uploaded) {
            uploaded = args[i];
        } else {
            return c.usage("\"publish\" takes one UPLOADED.pvx.");
        }
    }
    if (!uploaded || !category || !root)
        return c.usage("\"publish\" needs UPLOADED.pvx, --category FOLDER and --server-root DIR.");
    auto entry = PublishUpload(fs::path(*root), fs::path(*uploaded), *category);
    if (!entry)
        return c.fail(entry.error());
    c.line(*entry);
    return kOk;
}

const std::map<std::string, CommandInfo>& NetworkCommands()
{
    static const std::map<std::string, CommandInfo> commands = {
        {"download", {2, 4, DownloadCommand}},
        {"upload", {1, 1, UploadCommand}},
        {"publish", {5, 5, PublishCommand}},
    };
    return commands;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    fs::path folder = ExecutableFolder();
    std::optional<std::string> book;
    std::size_t i = 0;
    Context probe{folder, book, in, out, err};
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return kOk;
        }
        if (a == "--folder" || a == "--book") {
            if (i + 1 >= args.size())
                return probe.usage(a + " needs a value.");
            if (a == "--folder") {
                folder = fs::path(args[++i]);
            } else {
                auto b = Arg(args[++i]);
                if (!b)
                    return probe.fail(b.error());
                book = *b;
            }
            continue;
        }
        break;
    }
    if (i >= args.size())
        return probe.usage("No command given.");
    // Each subsystem keeps its commands in a table of its own.
    const std::map<std::string, CommandInfo>* tables[] = {&Commands(),     &ExchangeCommands(), &DrinkCommands(),
                                                          &FindCommands(), &PlanningCommands(), &NetworkCommands()};
    std::map<std::string, CommandInfo>::const_iterator it;
    bool found = false;
    for (const auto* table : tables) {
        it = table->find(args[i]);
        if (it != table->end()) {
            found = true;
            break;
        }
    }
    if (!found)
        return probe.usage("Unknown command \"" + args[i] + "\".");
    const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    if (rest.size() < it->second.minArgs || rest.size() > it->second.maxArgs)
        return probe.usage("Wrong number of arguments for \"" + args[i] + "\".");
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return probe.fail(FileError("The program folder \"" + folder.string() + "\" does not exist."));
    Context c{folder, book, in, out, err};
    return it->second.run(c, rest);
}

}  // namespace pottiva
