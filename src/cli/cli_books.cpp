// The cookbooks of the catalogue and their backup, on the logic of the
// cookbook chooser and the backup window.

#include <iostream>
#include <optional>

#include "books/backup.h"
#include "cli/command.h"
#include "data/catalogue.h"
#include "data/codec.h"
#include "data/folderlock.h"
#include "data/session.h"

namespace pottiva::cli {

void RegisterBookCommands(CommandTable& table)
{
    table.add("Cookbooks", {
                               {"books", "", "title<TAB>file per book; \"* \" marks the current book", 0, 0,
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
                       // One file at a time: a copy that stands is reported as made
                       // even when the next one fails, and then the command has
                       // changed the backup folder, which is no failure to a script.
                       const auto names = BackupSelection(book, what != "drinks", what != "recipes");
                       for (std::size_t i = 0; i < names.size(); ++i) {
                           auto copied = CopyForBackup(c.folder, names[i], fs::path(a[0]));
                           if (!copied && i == 0)
                               return c.fail(copied.error());
                           if (!copied) {
                               c.err << "pottiva-cli: " << copied.error().message << '\n';
                               return kOk;
                           }
                           c.line(names[i]);
                       }
                       return kOk;
                   }},
              });
}

}  // namespace pottiva::cli
