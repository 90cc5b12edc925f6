// The cookbooks of the catalogue and their backup, on the logic of the
// cookbook chooser and the backup window.

#include <algorithm>
#include <iostream>
#include <optional>

#include "books/backup.h"
#include "cli/command.h"
#include "data/catalogue.h"
#include "data/codec.h"
#include "data/folderlock.h"
#include "data/session.h"

namespace pottiva::cli {

namespace {

// The files that WHAT names: the current cookbook, "drinkar.txt", or both.
// Nothing when WHAT is none of those or the current book is unknown; the
// status is then in `status`.
std::optional<std::vector<std::string>> BackupNames(const Context& c, const std::string& what, int& status)
{
    // WHAT is checked before the current book is looked up, so a bad WHAT is a usage error even
    // when no book is known.
    if (what != "both" && what != "recipes" && what != "drinks") {
        status = c.usage("WHAT must be both, recipes or drinks.");
        return std::nullopt;
    }
    std::string book;
    // Only "drinks" skips the lookup. `book` then stays empty and is not selected.
    if (what != "drinks") {
        auto file = c.currentBook();
        if (!file) {
            status = c.fail(file.error());
            return std::nullopt;
        }
        book = *file;
    }
    // For example, "recipes" passes (book, true, false), "drinks" passes ("", false, true) and
    // "both" passes the book with both flags true.
    return BackupSelection(book, what != "drinks", what != "recipes");
}

// Takes the arguments by value so the flag can be erased without touching the caller's vector.
int RestoreCommand(const Context& c, std::vector<std::string> args)
{
    // The command line cannot ask: replacing a file changed after its
    // backup takes --replace-newer.
    IfNewer ifNewer = IfNewer::Refuse;
    // The flag may stand anywhere. Only its first occurrence is erased before DIR and WHAT are
    // counted, so a second one remains and is read as WHAT, which BackupNames refuses.
    const auto flag = std::find(args.begin(), args.end(), "--replace-newer");
    if (flag != args.end()) {
        ifNewer = IfNewer::Replace;
        args.erase(flag);
    }
    if (args.empty() || args.size() > 2)
        return c.usage("\"restore\" needs DIR, then WHAT if any.");
    int status = kOk;
    // WHAT defaults to both, the same as for backup.
    const auto names = BackupNames(c, args.size() > 1 ? args[1] : std::string("both"), status);
    if (!names)
        return status;
    // DIR is used as a path as typed, while the file names are in the files' code page.
    auto done = RestoreFiles(c.folder, *names, fs::path(args[0]), ifNewer);
    if (!done)
        return c.fail(done.error());
    for (const auto& n : *names)
        c.line(n);
    return kOk;
}

}  // namespace

void RegisterBookCommands(CommandTable& table)
{
    table.add("Cookbooks", {
                               {"books", "", "title<TAB>file per book; \"* \" marks the current book", 0, 0,
                                [](const Context& c, const auto&) {
                                    // A current book that cannot be found is no error here. It is
                                    // passed as an empty name and the list is printed without a
                                    // mark.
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
                                    // With no current book, or none that matches an entry, `mark`
                                    // stays empty and every line starts with two spaces.
                                    for (std::size_t i = 0; i < cat->entries.size(); ++i) {
                                        c.out << (mark == i ? "* " : "  ") << Cp1252ToUtf8(cat->entries[i].title)
                                              << '\t' << Cp1252ToUtf8(cat->entries[i].file) << '\n';
                                    }
                                    return kOk;
                                }},
                               {"add-book", "TITLE [FILE]", "add an empty cookbook (FILE defaults to BOOKn.TXT)", 1, 2,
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
                                    // A FILE given on the command line is used as is. Only the
                                    // default name needs the catalogue, read just to count its
                                    // entries for DefaultNewBook.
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
                                    // AddBook runs while `lock` is still in scope, so the name
                                    // counted above is added under the same lock.
                                    auto done = AddBook(c.folder, *title, file);
                                    if (!done)
                                        return c.fail(done.error());
                                    c.line(file);
                                    return kOk;
                                }},
                               {"delete-book", "TITLE", "delete a cookbook and its file", 1, 1,
                                [](const Context& c, const auto& a) {
                                    auto title = Arg(a[0]);
                                    if (!title)
                                        return c.fail(title.error());
                                    auto done = DeleteBook(c.folder, *title);
                                    return done ? kOk : c.fail(done.error());
                                }},
                               {"use", "TITLE", "make a cookbook the current one", 1, 1,
                                [](const Context& c, const auto& a) {
                                    auto title = Arg(a[0]);
                                    if (!title)
                                        return c.fail(title.error());
                                    // ChooseBook returns the file of the book made current, and
                                    // that file is printed.
                                    auto file = ChooseBook(c.folder, *title);
                                    if (!file)
                                        return c.fail(file.error());
                                    c.line(*file);
                                    return kOk;
                                }},
                           });
    table.add("Backup",
              {
                  {"backup", "DIR [WHAT]",
                   "copy the current cookbook and \"drinkar.txt\" into DIR; WHAT is both (default), recipes or drinks",
                   1, 2,
                   [](const Context& c, const auto& a) {
                       int status = kOk;
                       // Each backup lists its files in the order BackupSelection returns them,
                       // and each is printed once its copy is made.
                       const auto names = BackupNames(c, a.size() > 1 ? a[1] : std::string("both"), status);
                       if (!names)
                           return status;
                       // One file at a time: a copy that stands is reported as made
                       // even when the next one fails, and then the command has
                       // changed the backup folder, which is no failure to a script.
                       for (std::size_t i = 0; i < names->size(); ++i) {
                           auto copied = CopyForBackup(c.folder, (*names)[i], fs::path(a[0]));
                           // A failure of the first copy fails the command, because nothing has
                           // been copied yet.
                           if (!copied && i == 0)
                               return c.fail(copied.error());
                           // A later failure goes to standard error and the remaining files are
                           // not tried. The files already copied stay printed.
                           if (!copied) {
                               c.err << "pottiva-cli: " << copied.error().message << '\n';
                               return kOk;
                           }
                           c.line((*names)[i]);
                       }
                       return kOk;
                   }},
                  {"restore", "DIR [WHAT] [--replace-newer]",
                   "copy the backup of the current cookbook and \"drinkar.txt\" in DIR back into the program folder; "
                   "a file changed after its backup is replaced only with --replace-newer",
                   1, 3, [](const Context& c, const auto& a) { return RestoreCommand(c, a); }},
              });
}

}  // namespace pottiva::cli
