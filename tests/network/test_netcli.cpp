/*
 * Runs the command-line download, upload and publish commands against a local test FTP server and
 * checks their exit codes, their printed text and the files they leave. Each test starts from the
 * fixture folder, which holds a book catalogue, one book with a recipe plus a trailing bare name
 * tag, a search file, and settings pointing at this server. run() from CliTest fills out and err.
 * The exit codes are 0 for success, 1 for a recipe name that is not there, 2 for refused input,
 * and 3 when the connection or transfer fails. The last test drives the built executable through a
 * shell pipe instead.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <sys/wait.h>

#include "cli/cli.h"
#include "support/clirun.h"
#include "support/ftpserver.h"
#include "support/tempfolder.h"

using namespace pottiva;
namespace fs = std::filesystem;

namespace {

// One record in the tagged, CRLF-ended exchange format. It serves as book content and as the
// expected uploaded bytes, so changing it moves expectations in several tests.
const std::string kTea = "[NAMN]\r\nTea\r\n[PORTIONER]\r\n1\r\n[TID]\r\n5\r\n[IND]\r\n1 teabag\r\n[G\xD6RA]\r\n"
                         "Steep.\r\n[TYP]\r\nAccessories\r\n";

struct NetCli : test::CliTest {
    test::TestFtpServer server;

    void SetUp() override
    {
        dir.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\n");
        dir.write("pottiva.ini", "STANDARD.TXT\r\n0\r\n");
        // The book ends with a bare name tag after the recipe; the first download test depends on
        // this to show that the merged record reuses that tag.
        dir.write("STANDARD.TXT", kTea + "[NAMN]\r\n");
        dir.write("sok.txt", "teabag\r\n");
        // The server's settings text supplies host, port and credentials, so every command here
        // reaches this server.
        dir.write("settings.ini", server.settingsIni());
    }

    // Lists only .pvx names directly in the folder, not below it; an empty result shows that no
    // exchange file was left behind.
    std::vector<std::string> pvxIn(const fs::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".pvx")
                names.push_back(e.path().filename().string());
        return names;
    }
};

}  // namespace

TEST_F(NetCli, DownloadAppendsAndRefusesANameThatOccurs)
{
    // The recipe is read from the server first so that the expected book contents are built from
    // its exact bytes.
    const std::string recipe = server.read("pottiva/soups/20240305101500.pvx");
    ASSERT_EQ(run({"download", "Soups", "Carrot and ginger soup"}), 0) << err;
    EXPECT_EQ(out, "Download successful!\n");
    // The book ended with the name tag: the recipe follows it without its own.
    const std::string once = kTea + recipe;
    EXPECT_EQ(dir.read("STANDARD.TXT"), once);

    // Lowercase "soups" still reaches the category, but the recipe's name now occurs in the book.
    // The command exits 2, points at --as and writes nothing.
    EXPECT_EQ(run({"download", "soups", "Carrot and ginger soup"}), 2);
    EXPECT_NE(err.find("--as"), std::string::npos);
    EXPECT_EQ(dir.read("STANDARD.TXT"), once);

    ASSERT_EQ(run({"download", "soups", "Carrot and ginger soup", "--as", "Carrot soup"}), 0) << err;
    // The record brings its own name tag with the new name, then everything from the recipe's
    // "[PORTIONER]" onward, because the book no longer ends with a bare tag.
    const std::string renamed = "[NAMN]\r\nCarrot soup\r\n" + recipe.substr(recipe.find("[PORTIONER]"));
    EXPECT_EQ(dir.read("STANDARD.TXT"), once + renamed);
    // The --as name is checked like the original: "Tea" occurs in the book, so the command is
    // refused.
    EXPECT_EQ(run({"download", "soups", "Carrot and ginger soup", "--as", "Tea"}), 2);
    EXPECT_EQ(run({"download", "soups", "No such recipe"}), 1);
    // A sub-category by its folder, into the book --book names.
    dir.write("B2.TXT", "");
    // A sub-category is named by its folder path; an empty book receives the fetched file byte for
    // byte, and the default book stays as it was.
    ASSERT_EQ(run({"--book", "B2.TXT", "download", "soups/cold", "Cold beetroot soup"}), 0) << err;
    EXPECT_EQ(dir.read("B2.TXT"), server.read("pottiva/soups/cold/20240402120000.pvx"));
    EXPECT_EQ(dir.read("STANDARD.TXT"), once + renamed);
    EXPECT_TRUE(pvxIn(dir.path()).empty());
}

TEST_F(NetCli, DownloadFailuresWriteNothing)
{
    // The category index holds three entries: one stamp that is a relative path, one whose file
    // the server lacks, and one whose file is not a recipe.
    server.write("pottiva/soups/netindex.txt",
                 "/begin\r\nEvil|../x\r\nGone|20240101000000\r\nJunk|20240102000000\r\n/end\r\n");
    server.write("pottiva/soups/20240102000000.pvx", "<html>not a recipe</html>\r\n");
    const std::string book = dir.read("STANDARD.TXT");

    // The path-like stamp is refused with 2 before any fetch, and the message quotes it.
    EXPECT_EQ(run({"download", "Soups", "Evil"}), 2);
    EXPECT_NE(err.find("../x"), std::string::npos);

    EXPECT_EQ(run({"download", "Soups", "Gone"}), 3);
    // The failure, and no question that nobody could answer.
    const std::regex errorOut("FtpGetFile Extd Err: 550 [^\n]+\npottiva-cli: FtpGetFile Err: 12003\n");
    EXPECT_TRUE(std::regex_search(err, errorOut)) << err;
    EXPECT_EQ(err.find("Close Connection"), std::string::npos) << err;

    // Bytes that arrive but are not an exchange file give 2; after all three failures the book is
    // unchanged.
    EXPECT_EQ(run({"download", "Soups", "Junk"}), 2);
    EXPECT_EQ(dir.read("STANDARD.TXT"), book);
    EXPECT_TRUE(pvxIn(dir.path()).empty());
}

TEST_F(NetCli, UploadSendsTheRecipeAndKeepsNothing)
{
    ASSERT_EQ(run({"upload", "Tea"}), 0) << err;
    // Stdout is exactly the stored file name, 14 digits plus ".pvx", then a newline.
    ASSERT_TRUE(std::regex_match(out, std::regex("[0-9]{14}\\.pvx\n"))) << out;
    const std::string name = out.substr(0, out.size() - 1);
    // The stored bytes are the Tea record without the book's trailing bare tag.
    EXPECT_EQ(server.read("pottiva/upload/" + name), kTea);
    EXPECT_TRUE(pvxIn(dir.path()).empty());

    EXPECT_EQ(run({"upload", "Coffee"}), 1);
}

TEST_F(NetCli, WrongPasswordFailsWithoutShowingIt)
{
    // The right user with a wrong password, so the server rejects the login.
    dir.write("settings.ini", "ftp_host=127.0.0.1\r\nftp_port=" + std::to_string(server.port())
                                  + "\r\nftp_user=" + server.user() + "\r\nftp_password=Wrong-Pass-42\r\n");
    EXPECT_EQ(run({"upload", "Tea"}), 3);
    EXPECT_NE(err.find("InternetConnect Extd Err: 530"), std::string::npos) << err;
    EXPECT_NE(err.find("InternetConnect Err: 12003"), std::string::npos) << err;
    // Neither stream may echo the password.
    EXPECT_EQ((out + err).find("Wrong-Pass-42"), std::string::npos);
    // The connect failed before the exchange file was written.
    EXPECT_TRUE(pvxIn(dir.path()).empty());
    EXPECT_EQ(run({"download", "Soups", "Carrot and ginger soup"}), 3);
    EXPECT_EQ((out + err).find("Wrong-Pass-42"), std::string::npos);
}

// A server that is down refuses the connection at once: both commands say
// so, ask nothing, change nothing and exit 3.
TEST_F(NetCli, ServerDownFailsAndAsksNothing)
{
    // Nothing listens on this port, so the connection is refused at once.
    dir.write("settings.ini", "ftp_host=127.0.0.1\r\nftp_port=" + std::to_string(test::ClosedPort())
                                  + "\r\nftp_user=cook\r\nftp_password=Some-Pass-7\r\n");
    const std::string book = dir.read("STANDARD.TXT");
    const std::vector<std::vector<std::string>> commands = {{"upload", "Tea"},
                                                            {"download", "Soups", "Carrot and ginger soup"}};
    for (const auto& command : commands) {
        EXPECT_EQ(run(command), 3) << command[0] << ": " << err;
        EXPECT_NE(err.find("pottiva-cli: InternetConnect Err: 12029\n"), std::string::npos) << err;
        EXPECT_NE(err.find("Could not connect to the recipe server 127.0.0.1, port "), std::string::npos) << err;
        // A '?' would mean a question was printed that no one is there to answer.
        EXPECT_EQ(err.find('?'), std::string::npos) << err;
        EXPECT_EQ((out + err).find("Some-Pass-7"), std::string::npos);
        EXPECT_TRUE(out.empty()) << out;
    }
    EXPECT_EQ(dir.read("STANDARD.TXT"), book);
    EXPECT_TRUE(pvxIn(dir.path()).empty());
}

TEST_F(NetCli, PublishRefusals)
{
    server.write("pottiva/upload/19991214170509.pvx", kTea);
    const std::string root = server.root().string();
    const std::string file = (server / "pottiva/upload/19991214170509.pvx").string();
    // A category containing ".." is refused even with a server root given.
    EXPECT_EQ(run({"publish", file, "--category", "../x", "--server-root", root}), 2);
    EXPECT_EQ(run({"publish", file, "--category", "soups"}), 2);  // usage
    // A file cut to its first 30 bytes, short of a whole record, is refused with 2.
    server.write("pottiva/upload/19991214170510.pvx", kTea.substr(0, 30));
    EXPECT_EQ(run({"publish", (server / "pottiva/upload/19991214170510.pvx").string(), "--category", "soups",
                   "--server-root", root}),
              2);
    // None of the refused publishes may have added the recipe to the category index.
    EXPECT_EQ(server.read("pottiva/soups/netindex.txt").find("Tea"), std::string::npos);
}

// The real programs, end to end: upload, publish on the server, download
// into another kitchen.
TEST_F(NetCli, RealProgramUploadPublishDownload)
{
    const std::string exe = POTTIVA_CLI_EXE;
    // Runs the executable through the shell with stderr merged into stdout and collects all of its
    // output. It returns the exit status, or -1 when the process did not exit normally. Paths are
    // single-quoted so that spaces survive the shell.
    auto shell = [&](const std::string& args, std::string* output = nullptr) {
        FILE* pipe = ::popen(("'" + exe + "' " + args + " 2>&1").c_str(), "r");
        std::string text;
        char buf[256];
        while (std::fgets(buf, sizeof buf, pipe) != nullptr)
            text += buf;
        const int status = ::pclose(pipe);
        if (output != nullptr)
            *output = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string name;
    ASSERT_EQ(shell("--folder '" + dir.path().string() + "' upload Tea", &name), 0) << name;
    // Drops the newline so the name matches the stored file.
    name.pop_back();
    std::string entry;
    ASSERT_EQ(shell("publish '" + (server / "pottiva/upload" / name).string() + "' --category baking --server-root '"
                        + server.root().string() + "'",
                    &entry),
              0)
        << entry;
    // Publish prints the index line it added: the name, a bar and the 14-digit stamp from the file
    // name.
    EXPECT_EQ(entry, "Tea|" + name.substr(0, 14) + "\n");

    test::TempFolder other;
    other.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\n");
    other.write("STANDARD.TXT", "");
    other.write("settings.ini", server.settingsIni());
    std::string said;
    // "Baking" finds the category published as "baking"; the empty book ends up holding exactly
    // the uploaded record.
    ASSERT_EQ(shell("--folder '" + other.path().string() + "' download Baking Tea", &said), 0) << said;
    EXPECT_EQ(other.read("STANDARD.TXT"), kTea);
}
