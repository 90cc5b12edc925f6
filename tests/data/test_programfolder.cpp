#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "data/programfolder.h"
#include "support/switches.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

void Write(const fs::path& file, std::string_view bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Read(const fs::path& file)
{
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Every file below a folder with its bytes.
std::map<std::string, std::string> Tree(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file())
            files[e.path().lexically_relative(folder).string()] = Read(e.path());
    }
    return files;
}

unsigned Mode(const fs::path& p)
{
    struct stat st { };
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Three ways a program may lie on disk: a build folder whose executables sit
// among the shipped files, an installed copy (PREFIX/bin and
// PREFIX/share/pottiva), and an executable on its own.
class Layouts : public ::testing::Test {
protected:
    void SetUp() override
    {
        Write(root / "build/bin/bocker.txt", "Standard\r\nSTANDARD.TXT\r\n");
        Write(root / "usr/share/pottiva/bocker.txt", "Standard\r\nSTANDARD.TXT\r\n");
        fs::create_directories(root / "usr/bin");
        fs::create_directories(root / "bare/bin");
    }
    test::TempFolder root;
};

TEST_F(Layouts, ChoosesTheFolderAndWhereItIsFilledFrom)
{
    const fs::path r = root.path();
    const fs::path home = r / "home";
    const fs::path userFolder = home / ".local/share/pottiva";
    const fs::path share = r / "usr/share/pottiva";
    struct Case {
        const char* what;
        fs::path exe;
        std::optional<fs::path> requested;
        std::string xdg;
        ProgramFolders expected;
    };
    const Case cases[] = {
        {"build folder", r / "build/bin", {}, (r / "xdg").string(), {r / "build/bin", {}, false}},
        {"installed", r / "usr/bin", {}, "", {userFolder, share, true}},
        {"installed, XDG_DATA_HOME", r / "usr/bin", {}, (r / "xdg/").string(), {r / "xdg/pottiva", share, true}},
        {"installed, relative XDG_DATA_HOME", r / "usr/bin", {}, "xdg", {userFolder, share, true}},
        {"--folder over a build folder", r / "build/bin", r / "mine", "", {r / "mine", r / "build/bin", false}},
        {"--folder over an installed copy", r / "usr/bin", r / "mine", "", {r / "mine", share, false}},
        {"executable alone", r / "bare/bin", {}, "", {userFolder, {}, true}},
    };
    for (const Case& c : cases) {
        auto chosen = ChooseProgramFolder({c.exe, c.requested, c.xdg, home.string()});
        ASSERT_TRUE(chosen) << c.what << ": " << chosen.error().message;
        EXPECT_EQ(chosen->folder, c.expected.folder) << c.what;
        EXPECT_EQ(chosen->shipped, c.expected.shipped) << c.what;
        EXPECT_EQ(chosen->perUser, c.expected.perUser) << c.what;
    }

    // An installed copy with no home to put the user's folder in.
    for (const char* homeless : {"", "relative/home"}) {
        auto none = ChooseProgramFolder({r / "usr/bin", {}, "", homeless});
        ASSERT_FALSE(none);
        EXPECT_EQ(none.error().code, ErrorCode::FileError);
        EXPECT_NE(none.error().message.find("--folder DIR"), std::string::npos) << none.error().message;
    }
    EXPECT_TRUE(ChooseProgramFolder({r / "usr/bin", {}, "/data", ""}));
}

// A program folder next to the executable that the user may not write, as
// when a build folder is copied to /opt: the user's folder is filled from it.
TEST_F(Layouts, AReadOnlyFolderOfShippedFilesIsCopiedNotUsed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write everywhere";
    const fs::path exe = root / "build/bin";
    fs::permissions(exe, fs::perms::owner_write, fs::perm_options::remove);
    auto chosen = ChooseProgramFolder({exe, {}, "", (root / "home").string()});
    fs::permissions(exe, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->folder, root / "home/.local/share/pottiva");
    EXPECT_EQ(chosen->shipped, exe);
    EXPECT_TRUE(chosen->perUser);
}

// The user's folder and the installed files it is filled from.
class FirstStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        Write(shipped / "bocker.txt", "Standard\r\nSTANDARD.TXT\r\n");
        Write(shipped / "STANDARD.TXT", "[NAMN]\r\nTea\r\n");
        Write(shipped / "settings.ini", "ftp_port=21\r\n");
        Write(shipped / "help/index.html", "<html></html>\n");
        Write(shipped / "icon.gif", std::string("GIF89a\0\x01\x02", 9));
        // A read-only program folder used as the copy holds the program's own bookkeeping.
        Write(shipped / ".pottiva.lock", "");
        Write(shipped / ".pottiva-append.journal", "BOOK.TXT 12\n");
        // Installed files are the superuser's and read-only for everyone else.
        for (const auto& e : fs::recursive_directory_iterator(shipped)) {
            if (e.is_regular_file())
                fs::permissions(e.path(), fs::perms(0444));
        }
        before = Tree(shipped);
    }
    void TearDown() override
    {
        // Nothing is ever written into the installed copy, not even a lock.
        EXPECT_EQ(Tree(shipped), before);
    }
    ProgramFolders choice() const { return {user, shipped, true}; }

    test::TempFolder root;
    const fs::path shipped = root / "usr/share/pottiva";
    const fs::path user = root / "home/.local/share/pottiva";
    std::map<std::string, std::string> before;
};

TEST_F(FirstStart, MakesAPrivateFolderWithEveryShippedFile)
{
    auto filled = PrepareProgramFolder(choice());
    ASSERT_TRUE(filled) << filled.error().message;
    EXPECT_TRUE(*filled);
    auto files = Tree(user);
    files.erase(".pottiva.lock");
    auto shippedFiles = before;
    shippedFiles.erase(".pottiva.lock");
    shippedFiles.erase(".pottiva-append.journal");
    EXPECT_EQ(files, shippedFiles);
    EXPECT_FALSE(fs::exists(user / ".pottiva-append.journal"));
    for (const fs::path& made : {root / "home/.local", root / "home/.local/share", user})
        EXPECT_EQ(Mode(made), 0700u) << made;
    // The user's own copies, which the program rewrites.
    EXPECT_EQ(Mode(user / "STANDARD.TXT") & 0600, 0600u);
    EXPECT_EQ(Mode(user / "help/index.html") & 0600, 0600u);

    // The next start finds it filled and leaves it alone.
    Write(user / "STANDARD.TXT", "[NAMN]\r\nTea\r\n[NAMN]\r\nSoup\r\n");
    filled = PrepareProgramFolder(choice());
    ASSERT_TRUE(filled);
    EXPECT_FALSE(*filled);
    EXPECT_EQ(Read(user / "STANDARD.TXT"), "[NAMN]\r\nTea\r\n[NAMN]\r\nSoup\r\n");
}

TEST_F(FirstStart, NeverOverwritesNorBringsBackTheUsersFiles)
{
    // In use: a book the user deleted stays deleted, their catalogue stays theirs.
    Write(user / "bocker.txt", "Mine\r\nMINE.TXT\r\n");
    auto filled = PrepareProgramFolder(choice());
    ASSERT_TRUE(filled);
    EXPECT_FALSE(*filled);
    EXPECT_FALSE(fs::exists(user / "STANDARD.TXT"));
    EXPECT_EQ(Read(user / "bocker.txt"), "Mine\r\nMINE.TXT\r\n");

    // A folder made by hand, or a first start cut short before the catalogue:
    // what is missing is added, what is there is kept.
    fs::remove(user / "bocker.txt");
    Write(user / "STANDARD.TXT", "[NAMN]\r\nMine\r\n");
    filled = PrepareProgramFolder(choice());
    ASSERT_TRUE(filled);
    EXPECT_TRUE(*filled);
    EXPECT_EQ(Read(user / "STANDARD.TXT"), "[NAMN]\r\nMine\r\n");
    EXPECT_EQ(Read(user / "bocker.txt"), before["bocker.txt"]);
    EXPECT_EQ(Read(user / "help/index.html"), before["help/index.html"]);
}

TEST_F(FirstStart, AFolderOfAnOlderVersionGetsTheTablesAddedSince)
{
    Write(user / "bocker.txt", "Mine\r\nMINE.TXT\r\n");
    Write(user / ".stignore", "mine\n");
    Write(shipped / "measures.txt", "Butter, salted\t0.9595\t113\tstick\r\n");
    Write(shipped / ".stignore", ".pottiva*\n");
    fs::permissions(shipped / "measures.txt", fs::perms(0444));
    fs::permissions(shipped / ".stignore", fs::perms(0444));
    before = Tree(shipped);
    auto filled = PrepareProgramFolder(choice());
    ASSERT_TRUE(filled) << filled.error().message;
    EXPECT_TRUE(*filled);
    EXPECT_EQ(Read(user / "measures.txt"), before["measures.txt"]);
    // What the folder holds is its own; nothing else comes back.
    EXPECT_EQ(Read(user / ".stignore"), "mine\n");
    EXPECT_FALSE(fs::exists(user / "STANDARD.TXT"));
    filled = PrepareProgramFolder(choice());
    ASSERT_TRUE(filled);
    EXPECT_FALSE(*filled);
}

TEST_F(FirstStart, AFailedFillIsFinishedByTheNextStart)
{
    {
        test::DiskFullAfter full(20);
        auto filled = PrepareProgramFolder(choice());
        ASSERT_FALSE(filled);
        EXPECT_EQ(filled.error().code, ErrorCode::FileError);
        EXPECT_NE(filled.error().message.find(user.string()), std::string::npos) << filled.error().message;
    }
    EXPECT_FALSE(fs::exists(user / "bocker.txt"));
    auto filled = PrepareProgramFolder(choice());
    ASSERT_TRUE(filled) << filled.error().message;
    EXPECT_EQ(Tree(user)["help/index.html"], before["help/index.html"]);
    EXPECT_EQ(Tree(user)["bocker.txt"], before["bocker.txt"]);
}

TEST_F(FirstStart, OnlyTheUsersOwnFolderIsFilled)
{
    // A folder named with --folder or a build folder is used as it is.
    auto filled = PrepareProgramFolder({user, shipped, false});
    ASSERT_TRUE(filled);
    EXPECT_FALSE(*filled);
    EXPECT_FALSE(fs::exists(user));

    // Nothing installed to fill it from: the folder is made and stays empty.
    filled = PrepareProgramFolder({user, {}, true});
    ASSERT_TRUE(filled);
    EXPECT_FALSE(*filled);
    EXPECT_TRUE(fs::is_directory(user));
    EXPECT_TRUE(fs::is_empty(user));
}

TEST_F(FirstStart, AFolderThatCannotBeMadeIsReported)
{
    Write(root / "home/.local", "a file where a folder belongs");
    auto filled = PrepareProgramFolder(choice());
    ASSERT_FALSE(filled);
    EXPECT_EQ(filled.error().code, ErrorCode::FileError);
    EXPECT_NE(filled.error().message.find((root / "home/.local/share").string()), std::string::npos)
        << filled.error().message;
}

}  // namespace
