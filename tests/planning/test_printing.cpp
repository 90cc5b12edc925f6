/*
 * Exercises the Qt printing path end to end: QtTextPrinter writes text to a QPrinter that ToPdf
 * sets up for PDF output, and each test reads the file back through PdfPages or PdfLines to check
 * that lines kept their order and wrapped or broke across pages with nothing lost. The dialog
 * tests drive QtDesktop's real printer and preview dialogs. Each queues a WhenShown handler before
 * the call that shows the modal dialog, so the handler clicks, presses Esc or rejects while that
 * call waits. QTEST_MAIN runs each private slot as one test.
 */
#include <QAction>
#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/qtdesktop.h"
#include "pdftext.h"
#include "planning/qttextprinter.h"
#include "support/realprinting.h"

using namespace pottiva;
using test::PdfLines;
using test::PdfPages;
using test::WhenShown;

namespace {

// Sends the printer's output to a PDF file with 15 mm margins on every side, so the tests need no
// real printer.
void ToPdf(QPrinter& printer, const QString& file)
{
    // The format is set before the file name.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

}  // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesRunDownThePagesInOrder();
    void wideLinesContinueBelow();
    void aPrinterThatCannotBeginSaysSo();
    void printerDialogPrintsOrPreviews();
    void previewPrintsWithoutAskingAgain();
    void closedPreviewPrintsNothing();
};

// Prints 200 lines, with every tenth one at 24 points and the rest at 10, and then compares the
// page count from QtTextPrinter with the pages found in the PDF.
void TestPrinting::linesRunDownThePagesInOrder()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, dir.filePath(QStringLiteral("lines.pdf")));
    QStringList expected;
    int pages = 0;
    {
        // The inner braces end p's life before the file is read back.
        QtTextPrinter p(&printer);
        p.setFontName("Times New Roman");
        for (int i = 1; i <= 200; ++i) {
            // Every tenth line larger, so lines of mixed heights meet the page ends.
            p.setFontSize(i % 10 == 0 ? 24 : 10);
            const QString text = QStringLiteral("Line %1 of the list").arg(i);
            p.print(text.toStdString());
            p.newLine();
            expected.append(text);
        }
        p.endDocument();
        QVERIFY(p.ok());
        pages = p.pages();
    }
    const auto read = PdfPages(dir.filePath(QStringLiteral("lines.pdf")));
    // At least three pages proves that page breaks were really crossed, so the order check below
    // covers them.
    QVERIFY(pages >= 3);
    QCOMPARE(read.size(), pages);
    QStringList all;
    for (const QStringList& page : read) {
        // An empty page would mean that a break was taken with nothing placed after it.
        QVERIFY(!page.isEmpty());
        all += page;
    }
    // Every line whole, once, in order: none lost or cut at a page end.
    QCOMPARE(all, expected);
}

// The prose is 120 words from word001 to word120, each 7 characters, joined by single spaces into
// 959 characters. The solid run is 700 characters with no space at which to break.
void TestPrinting::wideLinesContinueBelow()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, dir.filePath(QStringLiteral("wide.pdf")));
    QStringList words;
    for (int i = 1; i <= 120; ++i)
        words.append(QStringLiteral("word%1").arg(i, 3, 10, QLatin1Char('0')));
    const QString prose = words.join(QLatin1Char(' '));
    const QString solid(700, QLatin1Char('m'));
    {
        QtTextPrinter p(&printer);
        // Three spaces are printed before any font is set, on the same line that the prose then
        // continues.
        p.print("   ");
        p.setFontName("Times New Roman");
        p.setFontSize(12);
        p.print(prose.toStdString());
        p.newLine();
        p.print(solid.toStdString());
        p.newLine();
        p.print("after");
        p.endDocument();
        QVERIFY(p.ok());
    }
    const QStringList lines = PdfLines(dir.filePath(QStringLiteral("wide.pdf")));
    // More than four rows means the prose and the solid run each took at least two rows, plus the
    // final "after".
    QVERIFY(lines.size() > 4);
    QCOMPARE(lines.constLast(), QStringLiteral("after"));
    // The prose breaks between words only; the solid run anywhere; together
    // the rows hold every character.
    int row = 0;
    QStringList proseRows;
    // Every prose row begins with "word", so the first row that begins with 'm' marks where the
    // solid run starts.
    while (row < lines.size() && !lines[row].startsWith(QLatin1Char('m')))
        proseRows.append(lines[row++]);
    QVERIFY(proseRows.size() > 1);
    QCOMPARE(proseRows.join(QLatin1Char(' ')), prose);
    QString solidRows;
    int solidCount = 0;
    // The loop stops before the last row, which holds "after".
    for (; row < lines.size() - 1; ++row, ++solidCount)
        solidRows += lines[row];
    QVERIFY(solidCount > 1);
    QCOMPARE(solidRows, solid);
}

void TestPrinting::aPrinterThatCannotBeginSaysSo()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // A folder that does not exist means the PDF cannot be created, and ok() reports that after
    // endDocument.
    ToPdf(printer, dir.filePath(QStringLiteral("no/such/folder/out.pdf")));
    QtTextPrinter p(&printer);
    p.print("text");
    p.endDocument();
    QVERIFY(!p.ok());
}

// The real dialog: its "Print" answers print-now with the printer set up as
// chosen; "Print preview" is a choice of its own; Esc cancels.
void TestPrinting::printerDialogPrintsOrPreviews()
{
    QTemporaryDir dir;
    // Each case pairs a button label with the choice printerDialog must return for it.
    struct Case {
        const char* button;  // clicked, or Esc when empty
        Desktop::PrintChoice choice;
    };
    const Case cases[] = {
        {"Print", Desktop::PrintChoice::Print},
        {"Print preview", Desktop::PrintChoice::Preview},
        {"", Desktop::PrintChoice::Cancel},
    };
    QtDesktop desktop;
    for (const Case& c : cases) {
        const QString button = QString::fromLatin1(c.button);
        // The button text goes into the file name, so each case checks that its own chosen file
        // reached the printer.
        const QString out = dir.filePath(QStringLiteral("chosen %1.pdf").arg(button));
        QPrinter printer(QPrinter::HighResolution);
        bool pressed = false;
        if (button.isEmpty())
            WhenShown<QPrintDialog>([](QPrintDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        else
            test::PrintToFileWith(out, button, &pressed);
        const Desktop::PrintChoice choice = desktop.printerDialog(nullptr, &printer);
        // Pressed must be set for a clicked button, which shows the click landed on the dialog
        // rather than being skipped.
        QVERIFY2(button.isEmpty() || pressed, c.button);
        QVERIFY2(choice == c.choice, c.button);
        // After Print or Preview, the printer must carry the PDF output and the file picked in the
        // dialog; a cancel leaves nothing to check.
        if (choice != Desktop::PrintChoice::Cancel) {
            QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
            QCOMPARE(printer.outputFileName(), out);
        }
    }
}

void TestPrinting::previewPrintsWithoutAskingAgain()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("preview.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, out);
    int painted = 0;
    bool askedAgain = false;
    // The outer handler triggers the preview's own Print action. The inner handler only fires if a
    // printer dialog opens a second time.
    WhenShown<QPrintPreviewDialog>([&askedAgain](QPrintPreviewDialog* dialog) {
        // Were the printer dialog to come up again, it would be closed and noted.
        WhenShown<QPrintDialog>([&askedAgain](QPrintDialog* again) {
            askedAgain = true;
            again->reject();
        });
        QAction* print = nullptr;
        // The Print action is found by its text among the preview dialog's child actions.
        for (QAction* a : dialog->findChildren<QAction*>()) {
            if (a->text() == QStringLiteral("Print"))
                print = a;
        }
        QVERIFY(print != nullptr);
        print->trigger();
    });
    QtDesktop desktop;
    // printPreview must call this paint callback at least once to fill the preview, and return
    // true when Print was chosen.
    const bool chosen = desktop.printPreview(nullptr, &printer, [&painted](QPrinter* target) {
        QtTextPrinter p(target);
        p.print("Preview me");
        p.endDocument();
        ++painted;
    });
    QVERIFY(chosen);
    QVERIFY(!askedAgain);
    QVERIFY(painted >= 1);
    // Printing is the caller's: the preview wrote nothing to the file.
    QVERIFY(!QFile::exists(out));
}

void TestPrinting::closedPreviewPrintsNothing()
{
    QPrinter printer(QPrinter::HighResolution);
    QTemporaryDir dir;
    ToPdf(printer, dir.filePath(QStringLiteral("closed.pdf")));
    // Rejecting the preview as soon as it shows stands for the user closing it.
    WhenShown<QPrintPreviewDialog>([](QPrintPreviewDialog* dialog) { dialog->reject(); });
    QtDesktop desktop;
    // The callback never ends its document, and the closed preview must return false without
    // creating the PDF.
    QVERIFY(!desktop.printPreview(nullptr, &printer, [](QPrinter* target) {
        QtTextPrinter p(target);
        p.print("Preview me");
    }));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("closed.pdf"))));
}

// QTEST_MAIN supplies main with a QApplication, and the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
