// The conflict copies a file-sync engine leaves beside the program folder's
// files, on the logic the program asks about when it starts.

#include <iostream>

#include "books/conflicts.h"
#include "cli/command.h"

namespace pottiva::cli {

void RegisterSyncCommands(CommandTable& table)
{
    // The commands are listed under this heading in --help.
    table.add("Synced folders",
              {
                  {"conflicts", "",
                   "the conflict copies of the program folder's files that a sync engine (Syncthing, Nextcloud) "
                   "left, one file name per line; nothing when there are none",
                   0, 0,
                   [](const Context& c, const auto&) {
                       auto copies = FindConflictCopies(c.folder);
                       if (!copies)
                           return c.fail(copies.error());
                       // Each file name is written to c.out as it stands, not through c.line.
                       for (const ConflictCopy& copy : *copies)
                           c.out << copy.copy << '\n';
                       return kOk;
                   }},
                  {"merge-conflicts", "",
                   "merge every conflict copy into its file and remove it: cookbooks and the drink file by record, "
                   "keeping both versions of a record changed on both sides, the catalogue and the side files by "
                   "line; a copy of the settings is printed and removed",
                   0, 0,
                   [](const Context& c, const auto&) {
                       auto message = MergeConflictCopies(c.folder);
                       if (!message)
                           return c.fail(message.error());
                       // A merge that returns an empty message prints nothing, yet still exits
                       // with kOk.
                       if (!message->empty())
                           c.out << *message << '\n';
                       return kOk;
                   }},
              });
}

}  // namespace pottiva::cli
