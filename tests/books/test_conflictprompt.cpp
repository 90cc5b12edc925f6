/*
 * Checks the merge question that conflict copies in the program folder raise. The question is
 * asked once when the books windows are registered. Yes merges the copy into its original and
 * deletes it. No leaves the copy alone, and bringing another window to the front does not ask
 * about it again; only a further copy does. Synced seeds a catalogue and one book, queues scripted
 * answers in d.answers and counts matching questions in d.shown.
 */
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "app/appcontext.h"
#include "app/windows.h"
#include "books/frmbackup.h"
#include "books/valj.h"
#include "support/records.h"
#include "support/windowtest.h"

using namespace pottiva;
using test::ScriptedDesktop;
using test::WindowFixture;

namespace {

// questions() counts only entries with exactly this text, so the prompt's wording and this string
// must change together.
const QString kQuestion = QStringLiteral("Recipes were changed on two machines at once: merge them?");
const std::string kSoup = test::Rec("Soup", "30", "Hot dish");
const std::string kCake = test::Rec("Cake", "60", "Desserts");
// This is one of the copy-name forms that ConflictOriginal maps back to STANDARD.TXT.
const std::string kCopy = "STANDARD.sync-conflict-20240312-084501-ABCDEF7.TXT";

struct Synced : WindowFixture {
    Synced() : WindowFixture(false, "STANDARD.TXT")
    {
        pf.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\n");
        pf.write("STANDARD.TXT", kSoup);
    }
    qsizetype questions() const
    {
        qsizetype n = 0;
        for (const auto& s : d.shown)
            n += s.kind == QStringLiteral("question") && s.text == kQuestion ? 1 : 0;
        return n;
    }
    // A click into a window that is not the active one activates it, as the
    // user brings a window to the front.
    void clickInto(QWidget* window)
    {
        QMdiSubWindow* frame = FrameOf(window);
        // The click lands eight pixels below the frame's top edge, on the frame rather than the
        // window's contents. qWait lets the activation events run before the test checks what was
        // asked.
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, 8));
        QTest::qWait(20);
    }
};

}  // namespace

class TestConflictPrompt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { pottiva::test::FailOnUnknownWindows(); }
    void asksAtStartAndMergesOnYes();
    void noAsksAgainOnlyForANewCopy();
    void nothingAskedWithoutCopies();
};

void TestConflictPrompt::asksAtStartAndMergesOnYes()
{
    Synced s;
    s.pf.write(kCopy, kCake);
    // The answer is queued before registration because the question comes while
    // RegisterBooksWindows runs.
    s.d.answers << true;
    RegisterBooksWindows(*s.ctx);
    QTest::qWait(20);
    QCOMPARE(s.questions(), 1);
    QCOMPARE(s.pf.read("STANDARD.TXT"), kSoup + kCake);
    QVERIFY(!std::filesystem::exists(s.pf.path() / kCopy));
    QCOMPARE(s.d.last().kind, QStringLiteral("message"));
    QCOMPARE(s.d.last().text, QString::fromStdString("\"STANDARD.TXT\": 1 recipe added from \"" + kCopy + "\"."));
}

void TestConflictPrompt::noAsksAgainOnlyForANewCopy()
{
    Synced s;
    s.pf.write(kCopy, kCake);
    s.d.answers << false;
    RegisterBooksWindows(*s.ctx);
    QTest::qWait(20);
    QCOMPARE(s.questions(), 1);
    QCOMPARE(s.pf.read(kCopy), kCake);

    s.ctx->open(window::Valj);
    s.ctx->open(window::frmBackup);
    QTest::qWait(20);
    s.clickInto(s.ctx->find<Valj>());
    // Activating a window with only the refused copy present must not repeat the question.
    QCOMPARE(s.questions(), 1);  // the same copy: not asked again

    const std::string second = "STANDARD (conflicted copy 2024-03-13 101500).TXT";
    s.pf.write(second, test::Rec("Pie", "50", "Desserts"));
    s.d.answers << true;
    // The new copy is written before this activation, so this is the first chance to notice it.
    s.clickInto(s.ctx->find<frmBackup>());
    QCOMPARE(s.questions(), 2);
    // The copies in the order of their names.
    QCOMPARE(s.pf.read("STANDARD.TXT"), kSoup + test::Rec("Pie", "50", "Desserts") + kCake);
    QVERIFY(!std::filesystem::exists(s.pf.path() / kCopy));
    QVERIFY(!std::filesystem::exists(s.pf.path() / second));
}

void TestConflictPrompt::nothingAskedWithoutCopies()
{
    Synced s;
    // The part after sync-conflict does not have the full copy-name shape, so the file is ignored
    // and nothing at all is shown.
    s.pf.write("STANDARD.sync-conflict-2024.TXT", kCake);  // no conflict copy's name
    RegisterBooksWindows(*s.ctx);
    s.ctx->open(window::Valj);
    QTest::qWait(20);
    QCOMPARE(s.d.shown.size(), 0);
}

QTEST_MAIN(TestConflictPrompt)
#include "test_conflictprompt.moc"
