/*
 * Tests the session file, whose first line names the current cookbook and whose second holds the
 * flag that ReadTipsFlag reads. It also tests the key=value settings file and its defaults.
 */
#include <gtest/gtest.h>

#include "data/session.h"
#include "data/settings.h"
#include "support/tempfolder.h"

using namespace pottiva;

TEST(Session, ReadsLineOneAndWritesBothLines)
{
    test::TempFolder dir;
    dir.write("pottiva.ini", "BOOK2.TXT\r\n1\r\n");
    EXPECT_EQ(*ReadCurrentFile(dir.path()), "BOOK2.TXT");
    // WriteSession writes both lines with CRLF, a false flag as 0.
    ASSERT_TRUE(WriteSession(dir.path(), {"BOOK2.TXT", false}).ok());
    EXPECT_EQ(dir.read("pottiva.ini"), "BOOK2.TXT\r\n0\r\n");

    dir.write("pottiva.ini", "ONLY.TXT");
    // A file without a line end still counts as one line.
    auto lines = ReadSessionLines(dir.path());
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(lines->lineCount, 1);
    EXPECT_EQ(lines->line1, "ONLY.TXT");

    std::filesystem::remove(dir / "pottiva.ini");
    EXPECT_EQ(ReadCurrentFile(dir.path()).error().code, ErrorCode::FileError);
}

// The program and the command line agree on the current cookbook.
TEST(Session, CurrentBookFallsBackToTheFirstBook)
{
    test::TempFolder dir;
    dir.write("bocker.txt", "Alpha\r\nA.TXT\r\nBeta\r\nB.TXT\r\n");
    dir.write("pottiva.ini", "B.TXT\r\n1\r\n");
    EXPECT_EQ(*CurrentBook(dir.path()), "B.TXT");
    EXPECT_TRUE(ReadTipsFlag(dir.path()));
    dir.write("pottiva.ini", "\r\n");
    // An empty first line, like a missing session file, falls back to the file of the first book
    // in bocker.txt, whose lines pair a title with a file name. A missing session file also reads
    // the flag as false.
    EXPECT_EQ(*CurrentBook(dir.path()), "A.TXT");
    std::filesystem::remove(dir / "pottiva.ini");
    EXPECT_EQ(*CurrentBook(dir.path()), "A.TXT");
    EXPECT_FALSE(ReadTipsFlag(dir.path()));
    std::filesystem::remove(dir / "bocker.txt");
    auto none = CurrentBook(dir.path());
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().code, ErrorCode::FileError);
    EXPECT_NE(none.error().message.find("bocker.txt"), std::string::npos);
}

TEST(Settings, KeysCommentsAndDefaults)
{
    // Spaces around key and value are trimmed, and lines starting with # or ; are comments. The
    // value runs from the first equals sign on, and unknown keys and lines without an equals sign
    // are passed over.
    const Settings s = ParseSettings("# comment\r\nhome_page_url = https://x.example/\r\n; other\r\n"
                                     "ftp_password=se=cret\r\nunknown=1\r\nnot a pair\r\n");
    EXPECT_EQ(s.homePageUrl, "https://x.example/");
    EXPECT_EQ(s.ftpPassword, "se=cret");
    EXPECT_EQ(s.floppyFolder, Settings{}.floppyFolder);
    EXPECT_EQ(s.ftpPort, 21);
    // A port that is no number from 1 to 65535 keeps the default.
    const std::pair<const char*, int> ports[] = {
        {"ftp_port=2121\r\n", 2121}, {"ftp_port = 65535\r\n", 65535}, {"ftp_port=0\r\n", 21},
        {"ftp_port=70000\r\n", 21},  {"ftp_port=21a\r\n", 21},        {"ftp_port=-5\r\n", 21},
        {"ftp_port=\r\n", 21},
    };
    for (const auto& [text, port] : ports)
        EXPECT_EQ(ParseSettings(text).ftpPort, port) << text;
    test::TempFolder dir;
    // With no settings file in the folder, every field keeps its default.
    EXPECT_EQ(LoadSettings(dir.path())->ftpUser, Settings{}.ftpUser);
}
