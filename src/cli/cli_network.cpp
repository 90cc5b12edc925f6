// The recipe server: the session of the download and upload windows, with
// what they show going to standard error.

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "cli/command.h"
#include "data/codec.h"
#include "data/recipebook.h"
#include "data/settings.h"
#include "network/curlftpclient.h"
#include "network/ftpsession.h"
#include "sharing/netdownload.h"
#include "sharing/netindex.h"
#include "sharing/netupload.h"
#include "sharing/publish.h"

namespace pottiva::cli {
namespace {

// The exit status of every network failure: reports were shown, the session never became active,
// or the server did not store an upload.
constexpr int kNetworkFailure = 3;

// Shows what the windows would show, less the question whether to close
// the session, which nobody is there to answer: a notice, or the server's
// reply and the failure. True when there was anything to show, which for a
// script is a failure.
bool ShowReports(const Context& c, const FtpReports& reports)
{
    // Each report is printed in turn; a notice gets only its own text, and the `continue` keeps it
    // from also getting a failure text.
    for (const FtpReport& r : reports) {
        if (r.kind == FtpReport::Kind::Notice) {
            c.err << "pottiva-cli: " << r.notice << '\n';
            continue;
        }
        // A report that came from the server gets its extended error text first; every report that
        // is not a notice then gets its failure text.
        if (r.server)
            c.err << "pottiva-cli: " << ExtendedErrorText(r) << '\n';
        c.err << "pottiva-cli: " << FailureText(r) << '\n';
    }
    // A run of notices alone also returns true, so the caller stops with kNetworkFailure even when
    // nothing failed outright.
    return !reports.empty();
}

// The library's report of a fetch that failed on this side (a full or
// failing disk) names no file; the command line says which one it was.
bool ShowFetchReports(const Context& c, const FtpReports& reports, std::string_view file)
{
    for (const FtpReport& r : reports) {
        // Only a library error carrying kFtpLocalWriteFault gets this extra line naming the file;
        // that same report is still printed afterwards by ShowReports in its generic words.
        if (r.kind == FtpReport::Kind::LibraryError && r.code == kFtpLocalWriteFault)
            c.err << "pottiva-cli: The fetched file \"" << file
                  << "\" could not be written to the disk. Nothing was added.\n";
    }
    // The result is ShowReports' result, so any report at all, not only the write fault, marks the
    // fetch as failed.
    return ShowReports(c, reports);
}

// Opens and connects a session with the settings of the program folder,
// runs `f` on it and closes it.
template <class F>
int WithSession(const Context& c, F f)
{
    // A settings file that cannot be read is a plain failure: no session object is built and no
    // network status is returned.
    auto settings = LoadSettings(c.folder);
    if (!settings)
        return c.fail(settings.error());
    // The settings go into the session before openSession and connectToServer, which both work
    // from them.
    FtpSession session(MakeCurlFtpClient());
    session.loadSettings(FtpSettingsFrom(*settings));
    // Reports from opening stop the command before any connection is tried.
    if (ShowReports(c, session.openSession()))
        return kNetworkFailure;
    // A connect that reports nothing but still leaves the session inactive counts as failed too;
    // the extra sentence needs a host name, so with an empty host only the reports appear.
    if (ShowReports(c, session.connectToServer()) || !session.active()) {
        if (!session.settings().host.empty())
            c.err << "pottiva-cli: Could not connect to the recipe server " << session.settings().host << ", port "
                  << session.settings().port << ". Nothing was sent or changed.\n";
        return kNetworkFailure;
    }
    // `f` runs only on a connected session, and closeSession follows it; the early returns above
    // leave without calling closeSession.
    const int status = f(session);
    session.closeSession();
    return status;
}

// A folder of its own for the fetched files, gone afterwards.
class ScratchFolder {
public:
    // mkdtemp replaces the XXXXXX in `pattern` in place, so on success `pattern` holds the created
    // folder; on failure m_path stays empty and callers test path().empty().
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "pottiva-net-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        // The error_code overload keeps the destructor from throwing; a folder that cannot be
        // removed is left behind without a word.
        std::error_code ec;
        if (!m_path.empty())
            fs::remove_all(m_path, ec);
    }
    // Copying is deleted so that only one object removes the folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Two ways to fail: `failed` true with an empty string means reports were already shown, while an
// error Result means the file came but could not be read back; callers test `failed` first.
Result<std::string> FetchedText(FtpSession& session, std::string_view folder, std::string_view name,
                                const fs::path& into, const Context& c, bool& failed)
{
    failed = ShowFetchReports(c, session.hamtaFil(folder, name, into), name);
    if (failed)
        return std::string();
    // The fetched file is read back from `into` under its own name.
    return ReadFileBytes(FileIn(into, name));
}

int DownloadCommand(const Context& c, const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    std::optional<std::string> asArg;
    // --as may stand before, between or after the two positional arguments; a second --as or a
    // trailing --as without a value is a usage error.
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
    // Without --as, newName is the conversion of an empty string, and that empty name is what
    // MergeDownloadedRecipe receives.
    auto newName = Arg(asArg.value_or(std::string()));
    for (const auto* a : {&category, &name, &newName}) {
        if (!*a)
            return c.fail(a->error());
    }
    // An explicit --as with an empty value is refused, because an empty newName already means no
    // new name.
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
        // The scratch folder outlives the session and is removed when this lambda returns, after
        // closeSession.
        ScratchFolder scratch;
        if (scratch.path().empty())
            return c.fail(FileError("No temporary folder could be made for the download."));
        return WithSession(c, [&](FtpSession& session) {
            bool failed = false;
            // The server's tree comes first, from kRecipeRoot, to turn a category name into its
            // folder.
            auto network = FetchedText(session, kRecipeRoot, kNetworkIndexFile, scratch.path(), c, failed);
            if (failed)
                return kNetworkFailure;
            if (!network)
                return c.fail(network.error());
            // A category by its name in the tree, else by its folder.
            std::string folder = *category;
            // The first node whose text equals CATEGORY supplies the folder; with no match,
            // CATEGORY itself is used as the folder name.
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
            // The recipe must match an entry's name exactly; the first matching entry is the one
            // fetched.
            const auto entry =
                std::find_if(entries.begin(), entries.end(), [&](const NetEntry& e) { return e.name == *name; });
            if (entry == entries.end())
                return c.fail(NotFound("The category \"" + positional[0] + "\" on the server has no recipe \""
                                       + positional[1] + "\"."));
            FtpReports reports;
            // A Result error (a failure on this side) is checked before the reports, and the
            // reports are shown under the fetched file's own name.
            auto fetched = FetchPublishedRecipe(session, folder, *entry, scratch.path(), reports);
            if (!fetched)
                return c.fail(fetched.error());
            if (ShowFetchReports(c, reports, fetched->filename().string()))
                return kNetworkFailure;
            // The cookbook changes only here, after every fetch succeeded.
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
    // The command table registers upload with one argument at least and at most, so args[0] is
    // there.
    auto name = Arg(args[0]);
    if (!name)
        return c.fail(name.error());
    return WithBook(c, [&](const std::string& file) {
        // No connection for a recipe that is not there.
        if (auto r = ReadRecipe(c.folder, file, *name); !r)
            return c.fail(r.error());
        return WithSession(c, [&](FtpSession& session) {
            auto sent = UploadRecipe(session, c.folder, {file, *name});
            if (!sent)
                return c.fail(sent.error());
            // A recipe the server did not store is a network failure even when no report was
            // shown.
            if (ShowReports(c, sent->reports) || !sent->stored)
                return kNetworkFailure;
            // The name the file has on the server, as UploadRecipe reports it.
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
    // Options may come in any order; the first other argument is the uploaded file and a second
    // one is refused.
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
    // No session is opened: publishing works on the server's folders directly, under the given
    // root.
    auto entry = PublishUpload(fs::path(*root), fs::path(*uploaded), *category);
    if (!entry)
        return c.fail(entry.error());
    c.line(*entry);
    return kOk;
}

}  // namespace

// The two numbers after each description bound the argument count: download takes 2 to 4 (CATEGORY
// and NAME, plus an optional --as NEWNAME), and publish exactly 5.
void RegisterNetworkCommands(CommandTable& table)
{
    table.add(
        "Recipe server (server, user, password and port from \"settings.ini\")",
        {
            {"download", "CATEGORY NAME [--as NEWNAME]",
             "fetch a published recipe and append it to the cookbook; CATEGORY is a category's name or folder as "
             "the server's \"network.txt\" lists it; a NAME that already occurs in the cookbook is refused unless "
             "--as gives another name",
             2, 4, DownloadCommand},
            {"upload", "NAME", "send the recipe to the server's upload folder and print the file name it has there", 1,
             1, UploadCommand},
            {"publish", "UPLOADED.pvx --category FOLDER --server-root DIR",
             "on the server: move an uploaded recipe into the category folder below DIR/pottiva and list it in "
             "its \"netindex.txt\"",
             5, 5, PublishCommand},
        });
}

}  // namespace pottiva::cli
