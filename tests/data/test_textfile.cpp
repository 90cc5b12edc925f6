/*
 * Tests the byte-level text helpers: splitting file bytes into lines, turning edited text into
 * stored lines, copying stretches with CRLF ends, file stamps, rewriting through a scratch file,
 * appending, and size-limited reading. Each test drives the helpers with table rows and checks the
 * exact bytes or lines that come back. The write tests switch on a simulated full disk and end it
 * before reading the result back. This keeps the check of what is left on disk free of that
 * switch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

#include "data/textfile.h"
#include "support/switches.h"
#include "support/tempfolder.h"

using namespace pottiva;
using Lines = std::vector<std::string>;

// A line ends at an LF, and only one CR directly before that LF is dropped. Any other CR stays as
// text, so "a\r\r\nb" keeps "a\r". Empty input gives no lines at all, not one empty line.
TEST(Lines, SplitFollowsTheLineRules)
{
    // One row: the raw bytes and the lines they must split into.
    struct Case {
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},  // last line without its end
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\r\nb", {"a\r", "b"}},  // only one CR is dropped
        {"a\rb\r\n", {"a\rb"}},  // a lone CR is text
        {"x\r", {"x\r"}},  // a CR with no LF after it stays
    };
    // The bytes are printed on failure, so a row with CRs or an empty string can still be
    // identified.
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

// Text from an edit box differs from file bytes: "" is one empty line, and a trailing CRLF gives a
// further empty line. So "a\r\nb\r\n" is three lines, while SplitLines gives two.
TEST(Lines, TextsBecomeLinesAsAWriterStoresThem)
{
    struct Case {
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"", {""}},           {"2 dl milk", {"2 dl milk"}}, {"a\r\nb", {"a", "b"}}, {"a\r\nb\r\n", {"a", "b", ""}},
        {"a\nb", {"a", "b"}}, {"\r\n", {"", ""}},
    };
    for (const auto& c : cases) {
        // Both CRLF and a bare LF count as line breaks in text.
        EXPECT_EQ(LinesOfText(c.text), c.lines) << testing::PrintToString(c.text);
        // Joining the lines and splitting them again must give the same lines. This includes the
        // single empty line for "", so a box with nothing in it survives a save and a reload.
        EXPECT_EQ(LinesOfText(JoinBetween(c.lines)), c.lines);
    }
}

// A copied stretch is appended line by line, and every line gets CRLF. An LF-only end is widened,
// a missing last end is added, and a CR that is text before the CRLF stays.
TEST(Lines, CopiedStretchesEndEveryLineWithCrLf)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"", ""},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\nb\r\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb\r\n"},
        {"a\r\r\n", "a\r\r\n"},
    };
    for (const auto& c : cases) {
        // The output starts non-empty to show that the copy appends after what is there and does
        // not replace it.
        std::string out = "x";
        AppendCopiedLines(out, c.in);
        EXPECT_EQ(out, "x" + c.out) << testing::PrintToString(c.in);
    }
}

// StampOf must notice every kind of change listed below, including one that keeps the size.
TEST(Stamp, EveryWayOfChangingAFileShows)
{
    test::TempFolder dir;
    const fs::path book = dir / "book.txt";
    // A path with no file gives a stamp marked as not existing, not an error.
    EXPECT_FALSE(StampOf(book).exists);
    dir.write("book.txt", "Apple\r\n");
    FileStamp seen = StampOf(book);
    EXPECT_TRUE(seen.exists);
    // "Apple\r\n" is seven bytes, so the size field counts raw bytes, CR included.
    EXPECT_EQ(seen.size, 7u);
    // Two stamps of an untouched file compare equal, so the loop below only fails when a change
    // really goes unseen.
    EXPECT_EQ(StampOf(book), seen);
    // At once and at the same size, as a rename in a program's rewrite is.
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The rewrite writes "Apfel\r\n", also seven bytes, straight after the first write. The stamp
    // must therefore tell the two apart by more than size. The steps run in order and each one is
    // compared with the stamp just before it.
    const Step steps[] = {
        {"rewritten", [&] { ASSERT_TRUE(WriteFileAtomic(book, "Apfel\r\n", dir / "recept.tmp").ok()); }},
        {"appended", [&] { ASSERT_TRUE(AppendToFile(book, "Pie\r\n").ok()); }},
        {"removed", [&] { fs::remove(book); }},
        {"back", [&] { dir.write("book.txt", "Apple\r\n"); }},
    };
    // The stamp moves forward after each step, so each change is judged against the state the step
    // before left behind.
    for (const Step& s : steps) {
        s.change();
        const FileStamp now = StampOf(book);
        // "back" writes the first content again; it still differs from the missing-file stamp
        // taken by "removed".
        EXPECT_NE(now, seen) << s.what;
        seen = now;
    }
}

TEST(SafeWrite, ReplacesTheFileAndLeavesNoScratch)
{
    test::TempFolder dir;
    dir.write("book.txt", "old\r\n");
    // The scratch path lies in the same folder as the target.
    ASSERT_TRUE(WriteFileAtomic(dir / "book.txt", "new\r\n", dir / "recept.tmp").ok());
    EXPECT_EQ(dir.read("book.txt"), "new\r\n");
    // A successful rewrite moves the scratch file into place, so no scratch file is left.
    EXPECT_FALSE(dir.exists("recept.tmp"));
}

// Two ways a rewrite can fail: the scratch file cannot be made, or the disk fills while writing
// it. Both must leave the original bytes exactly as they were.
TEST(SafeWrite, AFailedRewriteLeavesTheOriginalWholeAndSaysSo)
{
    test::TempFolder dir;
    const std::string original = "[NAMN]\r\nSoup\r\n";
    dir.write("book.txt", original);

    // The scratch file cannot be created: a folder stands in its place.
    std::filesystem::create_directory(dir / "recept.tmp");
    // A directory sits at the scratch path, so creating the scratch file fails before the target
    // is touched.
    auto r = WriteFileAtomic(dir / "book.txt", "new", dir / "recept.tmp");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, ErrorCode::FileError);
    // The message tells the user that the file was not changed.
    EXPECT_NE(r.error().message.find("not changed"), std::string::npos);
    EXPECT_EQ(dir.read("book.txt"), original);
    std::filesystem::remove(dir / "recept.tmp");

    // The disk fills up halfway through the copy.
    test::DiskFullAfter full(3);
    // The simulated full disk is on, and the 4096 bytes written are far more than it allows, so
    // the write breaks partway through.
    r = WriteFileAtomic(dir / "book.txt", std::string(4096, 'x'), dir / "recept.tmp");
    // The switch is ended before the checks, so reading the file back is not itself hit by the
    // full disk.
    full.end();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(dir.read("book.txt"), original);
    // A scratch file left half written is removed on failure.
    EXPECT_FALSE(dir.exists("recept.tmp"));
}

TEST(SafeWrite, AFailedAppendCutsTheFileBack)
{
    test::TempFolder dir;
    dir.write("book.txt", "abc\r\n");
    // Appending fails partway, after some bytes may already have reached the file.
    test::DiskFullAfter full(2);
    auto r = AppendToFile(dir / "book.txt", "more lines\r\n");
    full.end();
    ASSERT_FALSE(r.ok());
    // The file is cut back to its length before the append, so no partial line stays behind.
    EXPECT_EQ(dir.read("book.txt"), "abc\r\n");
}

TEST(SafeWrite, MissingFileIsAClearError)
{
    test::TempFolder dir;
    auto r = ReadFileBytes(dir / "nothing.txt");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, ErrorCode::FileError);
    // The message names the missing file, so the user can see which one.
    EXPECT_NE(r.error().message.find("nothing.txt"), std::string::npos);
}

// Whatever a name points at, a reader gets a message and no flood of bytes:
// a device or a pipe never ends, and a file beyond the limit is no data file.
TEST(TextFile, ReadersRefuseWhatIsNoFileOrTooLarge)
{
    // Every case below must be refused with a message naming the path; with the default limit, the
    // mapped reader and the tail reader must refuse too.
    test::TempFolder dir;
    // A named pipe with no process writing to it.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    dir.write("big", "");
    // The file is one byte over the default limit.
    std::filesystem::resize_file(dir / "big", kMaxDataFileBytes + 1);  // sparse: no disk used
    // The content is eleven bytes, used against a limit of 10 and then of 11.
    dir.write("eleven", "eleven byte");
    struct Case {
        const char* what;
        std::filesystem::path path;
        std::uint64_t limit;
        const char* says;
    };
    const Case cases[] = {
        {"endless device", "/dev/zero", kMaxDataFileBytes, "not a file"},
        {"pipe without a writer", dir / "pipe", kMaxDataFileBytes, "not a file"},
        {"beyond the limit", dir / "big", kMaxDataFileBytes, "larger than 1024 MB"},
        {"beyond a small limit", dir / "eleven", 10, "larger than"},
    };
    for (const auto& c : cases) {
        auto read = ReadFileBytes(c.path, c.limit);
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_NE(read.error().message.find(c.says), std::string::npos) << c.what << ": " << read.error().message;
        // The message includes the file's name, so the user knows which path was refused.
        EXPECT_NE(read.error().message.find(c.path.filename().string()), std::string::npos) << c.what;
        // The small-limit row is skipped here, since the other readers are only called with their
        // default limit.
        if (c.limit == kMaxDataFileBytes) {
            EXPECT_FALSE(MappedFile::open(c.path).ok()) << c.what;
            EXPECT_FALSE(ReadFileTail(c.path, 100).ok()) << c.what;
        }
    }
    // A file exactly at the limit is read: the limit is inclusive.
    EXPECT_EQ(ReadFileBytes(dir / "eleven", 11).value(), "eleven byte");
}
