/*
 * Drives FtpSession against NetFixture's local test server: fetching files with hamtaFil, changing
 * folders, uploading and downloading recipes, and the reports each failure leaves. An empty
 * FtpReports means success. A failure gives reports carrying a kind, a label naming the failing
 * step and a code, plus the server's reply number and text where it answered. Many tests also
 * check the local folder and the server's files afterwards, so a failed or refused transfer is
 * seen to leave no file behind and no file changed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "data/recipebook.h"
#include "exchange/exchangefile.h"
#include "netfixture.h"
#include "sharing/netdownload.h"
#include "sharing/netindex.h"
#include "sharing/netupload.h"
#include "support/silentserver.h"

using namespace pottiva;
using test::NetFixture;
using test::SilentServer;
using test::TempFolder;

namespace {

// Names are relative to the folder and sorted, so a test can compare the whole contents, nested
// files included, with a fixed list.
std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Requires exactly one report, a Notice, whose text equals the given one; the ASSERT stops at a
// wrong count before reports[0] is read.
void ExpectNotice(const FtpReports& reports, std::string_view text)
{
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, FtpReport::Kind::Notice);
    EXPECT_EQ(reports[0].notice, text);
}

}  // namespace

TEST_F(NetFixture, FetchesTheIndexAndACategory)
{
    auto s = connected();
    // kRecipeRoot and kNetworkIndexFile fetch network.txt, which lands under that name in the
    // local folder.
    EXPECT_TRUE(s->hamtaFil(kRecipeRoot, kNetworkIndexFile, local.path()).empty());
    EXPECT_EQ(local.read("network.txt"), server.read("pottiva/network.txt"));
    const NetworkIndex index = ParseNetworkIndex(local.read("network.txt"));
    EXPECT_NE(index.news.find("Welcome"), std::string::npos);
    ASSERT_GE(index.nodes.size(), 2u);
    EXPECT_EQ(index.nodes[1].parent, 1);

    // A sub-category, by the path the tree gives it.
    EXPECT_TRUE(s->hamtaFil(CategoryPath(index.nodes[1].folder), kCategoryIndexFile, local.path()).empty());
    // The category index is stored locally as netindex.txt and matches the server's file in the
    // node's folder under pottiva/.
    EXPECT_EQ(local.read("netindex.txt"), server.read("pottiva/" + index.nodes[1].folder + "/netindex.txt"));
    EXPECT_FALSE(ParseCategoryIndex(local.read("netindex.txt")).empty());
    // Nothing but the two files arrived: no scratch file stays behind.
    EXPECT_EQ(FilesIn(local.path()), (std::vector<std::string>{"netindex.txt", "network.txt"}));
}

// A user reads the news or chooses a category for longer than any reply
// may take: the next fetches still work, with nothing to report.
TEST_F(NetFixture, FetchesAfterAPauseLongerThanTheReplyTimeOut)
{
    // Of the three time-outs only the middle one, one second, is shorter than the 1.2-second
    // pauses below. So both later fetches run after that time has passed with the connection idle.
    const FtpTimeouts quick{std::chrono::seconds(2), std::chrono::seconds(1), std::chrono::seconds(2)};
    auto s = session(settings(), quick);
    ASSERT_TRUE(s->openSession().empty());
    ASSERT_TRUE(s->connectToServer().empty());
    ASSERT_TRUE(s->hamtaFil(kRecipeRoot, kNetworkIndexFile, local.path()).empty());
    // The pauses are the point of the test, not waits for something.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_TRUE(s->hamtaFil(CategoryPath("baking"), kCategoryIndexFile, local.path()).empty());
    EXPECT_EQ(local.read("netindex.txt"), server.read("pottiva/baking/netindex.txt"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    // The same folder again: a change that needs no command on the wire.
    EXPECT_TRUE(s->hamtaFil(CategoryPath("baking"), "20240415090000.pvx", local.path()).empty());
    EXPECT_EQ(local.read("20240415090000.pvx"), server.read("pottiva/baking/20240415090000.pvx"));
    // After both pauses the session is still active: the idle time ended nothing.
    EXPECT_TRUE(s->active());
}

TEST_F(NetFixture, FetchReplacesALocalFile)
{
    // Any byte of the older copy left in the file would make the comparison below fail.
    local.write("network.txt", "an older copy that is longer than nothing at all");
    auto s = connected();
    EXPECT_TRUE(s->hamtaFil("/pottiva", "network.txt", local.path()).empty());
    EXPECT_EQ(local.read("network.txt"), server.read("pottiva/network.txt"));
}

TEST_F(NetFixture, MissingFileGivesTheServersReplyAndTheQuestion)
{
    local.write("gone.txt", "kept");
    auto s = connected();
    // gone.txt exists only locally; the server has no such file in /pottiva.
    const FtpReports reports = s->hamtaFil("/pottiva", "gone.txt", local.path());
    ASSERT_EQ(reports.size(), 1u);
    const FtpReport& r = reports[0];
    EXPECT_EQ(r.kind, FtpReport::Kind::LibraryError);
    EXPECT_EQ(r.label, "FtpGetFile");
    EXPECT_EQ(r.code, kFtpServerError);
    ASSERT_TRUE(r.server.has_value());
    EXPECT_EQ(r.server->number, 550);
    EXPECT_FALSE(r.server->text.empty());
    // The extended text joins the label, the server's reply number and its text. The close
    // question instead shows the error number 12003, then CR LF and the question.
    EXPECT_EQ(ExtendedErrorText(r), "FtpGetFile Extd Err: 550 " + r.server->text);
    EXPECT_EQ(CloseQuestionText(r), "FtpGetFile Err: 12003\r\nClose Connection and Session?");
    // A failed fetch leaves the local file as it was and no part of another.
    EXPECT_EQ(local.read("gone.txt"), "kept");
    EXPECT_EQ(FilesIn(local.path()), std::vector<std::string>{"gone.txt"});
    // The session goes on.
    EXPECT_TRUE(s->active());
    EXPECT_TRUE(s->hamtaFil("/pottiva", "network.txt", local.path()).empty());
}

TEST_F(NetFixture, WrongPasswordIsRefusedAndNeverShown)
{
    FtpSettings bad = settings();
    bad.password = "not-the-password";
    auto s = session(bad);
    EXPECT_TRUE(s->openSession().empty());
    // openSession reports nothing even with the wrong password; the refusal comes at connect, as
    // reply 530.
    const FtpReports reports = s->connectToServer();
    EXPECT_FALSE(s->active());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].label, "InternetConnect");
    EXPECT_EQ(reports[0].code, kFtpServerError);
    ASSERT_TRUE(reports[0].server.has_value());
    EXPECT_EQ(reports[0].server->number, 530);
    // Neither the wrong password nor the real one may appear in any text meant for the user.
    for (const std::string& text : {ExtendedErrorText(reports[0]), CloseQuestionText(reports[0])}) {
        EXPECT_EQ(text.find(bad.password), std::string::npos);
        EXPECT_EQ(text.find(server.password()), std::string::npos);
    }
    // A failed connect leaves the session inactive.
    ExpectNotice(s->hamtaFil("/pottiva", "network.txt", local.path()), kNotInSession);
    EXPECT_FALSE(local.exists("network.txt"));
}

TEST_F(NetFixture, ClosedSessionIsNotInSession)
{
    auto s = connected();
    // Closing also clears the loaded settings: host, user, password and proxy alike.
    s->closeSession();
    EXPECT_FALSE(s->active());
    EXPECT_TRUE(s->settings().host.empty());
    EXPECT_TRUE(s->settings().user.empty());
    EXPECT_TRUE(s->settings().password.empty());
    EXPECT_TRUE(s->settings().proxy.empty());
    ExpectNotice(s->hamtaFil("/pottiva", "network.txt", local.path()), kNotInSession);
    // Nothing reconnects a closed session but opening it again.
    EXPECT_TRUE(s->connectToServer().empty());
    EXPECT_FALSE(s->active());
    EXPECT_FALSE(local.exists("network.txt"));
}

TEST_F(NetFixture, AServerNameIsNeeded)
{
    FtpSettings none = settings();
    none.host.clear();
    auto s = session(none);
    EXPECT_TRUE(s->openSession().empty());
    // With the host cleared, connecting stops at a notice rather than a library error.
    ExpectNotice(s->connectToServer(), kEnterServerName);
    EXPECT_FALSE(s->active());
}

TEST_F(NetFixture, HostNameIsCutFromFolderPaths)
{
    auto s = connected();
    const struct {
        std::string path;
        std::string changedTo;
    } cases[] = {
        {"127.0.0.1/pottiva", "/pottiva"},
        {"127.0.0.1", "/"},
        {"/pottiva/soups", "/pottiva/soups"},
        {"pottiva", "pottiva"},
        // Cut where the name would end, wherever it stood.
        {"x127.0.0.1/pottiva", "1/pottiva"},
        {"/pottiva/127.0.0.1", "127.0.0.1"},
    };
    for (const auto& c : cases) {
        // Cleared each round, so exactly one change per path must reach the client.
        folders.clear();
        (void)s->changeRemoteFolder(c.path);
        EXPECT_EQ(folders, std::vector<std::string>{c.changedTo}) << c.path;
    }
    folders.clear();
    // An empty path gives a notice and never reaches the client.
    ExpectNotice(s->changeRemoteFolder(""), kEnterFolder);
    EXPECT_TRUE(folders.empty());
    // The cut path reaches the folder on the real server.
    EXPECT_TRUE(s->changeRemoteFolder("/").empty());
    EXPECT_TRUE(s->hamtaFil("127.0.0.1/pottiva", "network.txt", local.path()).empty());
    EXPECT_TRUE(local.exists("network.txt"));
}

TEST_F(NetFixture, FailedFolderChangeIsReportedAndTheFetchStillRuns)
{
    auto s = connected();
    EXPECT_TRUE(s->changeRemoteFolder("/pottiva").empty());
    // The folder change fails with 550 under the label "rcd", yet the fetch goes on; the folder
    // change's report is the only one.
    const FtpReports reports = s->hamtaFil("/pottiva/no-such-folder", "network.txt", local.path());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].label, "rcd");
    EXPECT_EQ(reports[0].code, kFtpServerError);
    ASSERT_TRUE(reports[0].server.has_value());
    EXPECT_EQ(reports[0].server->number, 550);
    // The fetch took place in the folder that stayed current.
    EXPECT_EQ(local.read("network.txt"), server.read("pottiva/network.txt"));
}

TEST_F(NetFixture, UploadArrivesUnderItsTimeStamp)
{
    const std::string book = "[NAMN]\r\nNettle soup\r\n[PORTIONER]\r\n4\r\n[TID]\r\n30\r\n[IND]\r\n1 l nettles\r\n"
                             "[G\xD6RA]\r\nSimmer.\r\n[TYP]\r\nSoups\r\n";
    local.write("BOOK.TXT", book);
    auto s = connected();
    // The stored name is these fields written as fourteen digits, with month, day, hour, minute
    // and second padded to two, so 5 and 9 become 05 and 09.
    const LocalTime at{1999, 12, 14, 17, 5, 9};
    auto sent = UploadRecipe(*s, local.path(), {"BOOK.TXT", "Nettle soup"}, at);
    ASSERT_TRUE(sent.ok()) << sent.error().message;
    EXPECT_TRUE(sent->reports.empty());
    EXPECT_TRUE(sent->stored);
    EXPECT_EQ(sent->fileName, "19991214170509.pvx");
    // The server's copy equals the whole local book, and no copy under the new name stays in the
    // local folder.
    EXPECT_EQ(server.read("pottiva/upload/19991214170509.pvx"), book);
    EXPECT_FALSE(local.exists("19991214170509.pvx"));
    // One folder change, to pottiva/upload without a leading slash, is all the upload asks of the
    // client.
    EXPECT_EQ(folders, std::vector<std::string>{"pottiva/upload"});

    // The same second again: the second file replaces the first.
    local.write("BOOK.TXT",
                book + "[NAMN]\r\nOther\r\n[PORTIONER]\r\n1\r\n[TID]\r\n1\r\n[IND]\r\n[G\xD6RA]\r\n[TYP]\r\nSoups\r\n");
    // The same time gives the same name again, and the server's file now holds the second book,
    // found by its recipe Other.
    auto again = UploadRecipe(*s, local.path(), {"BOOK.TXT", "Other"}, at);
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(again->stored);
    EXPECT_NE(server.read("pottiva/upload/19991214170509.pvx").find("Other"), std::string::npos);
}

TEST_F(NetFixture, UploadOutsideTheUploadFolderIsRefusedAndTheFileStays)
{
    local.write("19991214170509.pvx", "[NAMN]\r\nX\r\n");
    auto s = connected();
    EXPECT_TRUE(s->changeRemoteFolder("/pottiva").empty());
    bool stored = true;
    // stored starts true so the call is seen to set it false.
    const FtpReports reports = s->putFile(local / "19991214170509.pvx", "19991214170509.pvx", stored);
    EXPECT_FALSE(stored);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].label, "FtpPutFile");
    EXPECT_EQ(reports[0].code, kFtpServerError);
    ASSERT_TRUE(reports[0].server.has_value());
    // Only the reply's hundreds digit is checked, so any 5xx refusal passes.
    EXPECT_EQ(reports[0].server->number / 100, 5);
    EXPECT_FALSE(fs::exists(server / "pottiva/19991214170509.pvx"));
    EXPECT_TRUE(local.exists("19991214170509.pvx"));
}

TEST_F(NetFixture, DownloadIntoABookEndingWithTheNameTag)
{
    const std::string old = "[NAMN]\r\nTea\r\n[PORTIONER]\r\n1\r\n[TID]\r\n5\r\n[IND]\r\n1 teabag\r\n[G\xD6RA]\r\n"
                            "Steep.\r\n[TYP]\r\nAccessories\r\n[NAMN]\r\n";
    local.write("BOOK.TXT", old);
    auto s = connected();
    const auto entries = ParseCategoryIndex(server.read("pottiva/soups/cold/netindex.txt"));
    ASSERT_FALSE(entries.empty());
    FtpReports reports;
    TempFolder fetchFolder;
    // The recipe is fetched into a separate temporary folder and only then merged into BOOK.TXT.
    auto fetched = FetchPublishedRecipe(*s, "soups/cold", entries[0], fetchFolder.path(), reports);
    ASSERT_TRUE(fetched.ok());
    EXPECT_TRUE(reports.empty());
    const std::string recipe = server.read("pottiva/soups/cold/" + entries[0].stamp + ".pvx");
    auto lines = MergeDownloadedRecipe(local.path(), "BOOK.TXT", *fetched, "");
    ASSERT_TRUE(lines.ok()) << lines.error().message;
    // The merged book is the old one followed by the fetched recipe without its leading [NAMN]
    // line. The old book already ends with that line, so the tag appears once.
    EXPECT_EQ(local.read("BOOK.TXT"), old + recipe.substr(std::string("[NAMN]\r\n").size()));
    EXPECT_EQ(ReadRecipeNames(local.path(), "BOOK.TXT").value(), (std::vector<std::string>{"Tea", entries[0].name}));
    EXPECT_FALSE(lines->empty());
}

TEST_F(NetFixture, HostileIndexWritesNothingOutsideTheFolders)
{
    // Three entries name paths outside the category. The line without a bar ends the reading, so
    // the entry after it is never read.
    server.write(
        "pottiva/soups/netindex.txt",
        "/begin\r\nEvil|../x\r\nWorse|../../network\r\nSlash|/etc/passwd\r\nBroken line\r\nAfter|20240101000000\r\n");
    // A file the first entry would reach if its path were followed, so a fetch that went there
    // would find something.
    server.write("pottiva/x.pvx", "[NAMN]\r\nEvil\r\n");
    auto s = connected();
    ASSERT_TRUE(s->hamtaFil("/pottiva/soups", "netindex.txt", local.path()).empty());
    const auto entries = ParseCategoryIndex(local.read("netindex.txt"));
    // The line without "|" ended the reading.
    ASSERT_EQ(entries.size(), 3u);
    // The fetch folder inside another, so a write beside it would show.
    TempFolder outer;
    const fs::path fetchFolder = outer / "fetch";
    fs::create_directory(fetchFolder);
    for (const NetEntry& e : entries) {
        FtpReports reports;
        auto fetched = FetchPublishedRecipe(*s, "soups", e, fetchFolder, reports);
        ASSERT_FALSE(fetched.ok()) << e.stamp;
        // Each is refused with the code Refused and no FTP report.
        EXPECT_EQ(fetched.error().code, ErrorCode::Refused);
        EXPECT_TRUE(reports.empty());
    }
    // Nor does a name from the server that is no plain file name.
    for (const char* name : {"../x.pvx", "..", "a/b", "", "a\\b", "x\r\nDELE network.txt"}) {
        // Each name gives one notice, and the notice holds no CR or LF even where the name did.
        const FtpReports reports = s->hamtaFil("/pottiva/soups", name, fetchFolder);
        ASSERT_EQ(reports.size(), 1u) << name;
        EXPECT_EQ(reports[0].kind, FtpReport::Kind::Notice);
        EXPECT_EQ(reports[0].notice.find_first_of("\r\n"), std::string::npos);
    }
    // A name in the server's code page is shown in the messages' UTF-8.
    const FtpReports shown = s->hamtaFil("/pottiva/soups", "../Sm\xF6r.pvx", fetchFolder);
    ASSERT_EQ(shown.size(), 1u);
    // The notice quotes the rejected name in full.
    EXPECT_EQ(shown[0].notice, "The server offered a file name that is not safe to write: \"../Sm\u00F6r.pvx\".");
    EXPECT_EQ(FilesIn(outer.path()), std::vector<std::string>{"fetch"});
    // The server's network.txt is still there after the name that carries a DELE command.
    EXPECT_TRUE(fs::exists(server / "pottiva/network.txt"));
}

TEST_F(NetFixture, CancelEndsTheCallsWithAFailure)
{
    auto s = connected();
    // Cancelling before the call makes the next fetch fail: its last report carries kFtpCancelled
    // and the local folder stays empty.
    s->cancel();
    const FtpReports reports = s->hamtaFil("/pottiva", "network.txt", local.path());
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().code, kFtpCancelled);
    EXPECT_FALSE(local.exists("network.txt"));
    EXPECT_TRUE(FilesIn(local.path()).empty());
}

TEST_F(NetFixture, DeadOrAbsentServersEndInFailures)
{
    {
        SilentServer silent;
        FtpSettings s = settings();
        s.port = silent.port();
        auto session =
            this->session(s, FtpTimeouts{std::chrono::seconds(2), std::chrono::seconds(2), std::chrono::seconds(2)});
        EXPECT_TRUE(session->openSession().empty());
        const auto start = std::chrono::steady_clock::now();
        const FtpReports reports = session->connectToServer();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].code, kFtpTimeout);
        EXPECT_FALSE(session->active());
    }
    int closedPort = 0;
    {
        SilentServer gone;  // a port that was free a moment ago
        closedPort = gone.port();
    }
    FtpSettings s = settings();
    s.port = closedPort;
    auto session = this->session(s);
    EXPECT_TRUE(session->openSession().empty());
    const FtpReports reports = session->connectToServer();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, kFtpCannotConnect);
    EXPECT_FALSE(reports[0].server.has_value());
}
