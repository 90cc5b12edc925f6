// The recipe view shows a recipe for other servings, times a factor or in
// other measures: the page, the printout and the web page show it so, a
// step to another recipe starts that one as written, and only "Save as new
// recipe..." writes it to the cookbook, under a name of its own.

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "app/appcontext.h"
#include "app/windows.h"
#include "browse/visa.h"
#include "data/recipebook.h"
#include "planning/pdftext.h"
#include "planning/skrivut.h"
#include "support/records.h"
#include "support/windowtest.h"

using namespace pottiva;
using test::Child;
using test::Click;

namespace {

const Recipe kPancakes{"Pancakes",
                       "4",
                       "30",
                       {"3 dl vetemj\xF6l", "6 dl mj\xF6lk", "3 \xE4gg", "salt and pepper"},
                       {"Bake at 225 \xB0"
                        "C."},
                       "Desserts"};
const Recipe kScones{"Scones", "a batch", "20", {"2 cups flour", "1/0 cup sugar"}, {"Mix."}, "Desserts"};

struct Kitchen : test::WindowFixture {
    Visa* view = nullptr;

    Kitchen()
    {
        pf.write("bocker.txt", "Mine\r\nBOOK.TXT\r\n");
        pf.write("BOOK.TXT", test::Rec(kPancakes) + test::Rec(kScones));
        pf.write("typer.txt", "Desserts\r\n");
        pf.write("sok.txt", "flour\r\n");
        RegisterWindows(*ctx);
        ctx->state().recipeToShow = RecipeRef{"BOOK.TXT", "Pancakes", 0};
        view = Visa::open(*ctx);
    }

    Visa::Shown shown() const { return view->shownTexts(); }

    // Prints the whole recipe through the printer dialog into a PDF file.
    QStringList printPdf(const QString& name)
    {
        Press("Print");
        auto* w = ctx->find<SkrivUt>();
        if (w == nullptr)
            return {};
        d.printerAnswers << true;
        d.printerOutput = pf.qpath(name);
        QTest::mouseClick(Child<QRadioButton>(w, "option2"), Qt::LeftButton);
        Click(w, "Command1");
        if (!QTest::qWaitFor([&] { return pf.exists(name.toStdString()); }, 10000))
            return {};
        return test::PdfLines(d.printerOutput);
    }

    void Press(const char* caption)
    {
        for (QToolButton* b : view->findChildren<QToolButton*>()) {
            if (b->text() == QString::fromLatin1(caption)) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        QFAIL(caption);
    }
};

// Picks an entry of a drop-down list with the arrow keys.
void Choose(QComboBox* combo, const QString& text)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), text);
}

const QString kAsWritten = QStringLiteral("3 dl vetemj\u00f6l\n6 dl mj\u00f6lk\n3 \u00e4gg\nsalt and pepper\n");
const QString kForSix = QStringLiteral("4,5 dl vetemj\u00f6l\n9 dl mj\u00f6lk\n4 1/2 \u00e4gg\nsalt and pepper\n");

}  // namespace

class TestScaleView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::FailOnUnknownWindows(); }
    void forSixShownPrintedAndSavedAsHtmlThenAStepStartsOver();
    void otherMeasuresAFactorAndSavingAsANewRecipe();
};

void TestScaleView::forSixShownPrintedAndSavedAsHtmlThenAStepStartsOver()
{
    Kitchen k;
    QVERIFY(k.view != nullptr);
    auto* servings = Child<QSpinBox>(k.view, "ScaleServings");
    QVERIFY(servings->isVisible());
    QVERIFY(!Child<QComboBox>(k.view, "ScaleFactor")->isVisible());
    QCOMPARE(servings->value(), 4);
    QCOMPARE(k.shown().ingredients, kAsWritten);

    // 6 typed into the box.
    QTest::mouseClick(servings, Qt::LeftButton, {}, QPoint(8, servings->height() / 2));
    QTest::keyClick(servings, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(servings, "6");
    QTest::keyClick(servings, Qt::Key_Return);
    QCOMPARE(servings->value(), 6);
    QCOMPARE(k.shown().servings, QStringLiteral("(Serves 6)"));
    QCOMPARE(k.shown().ingredients, kForSix);
    QCOMPARE(k.shown().name, QStringLiteral("Pancakes"));

    const QStringList printed = k.printPdf(QStringLiteral("six.pdf"));
    for (const char* line : {"(Serves 6)", "4,5 dl vetemj\u00f6l", "9 dl mj\u00f6lk", "4 1/2 \u00e4gg"})
        QVERIFY2(printed.contains(QString::fromUtf8(line)),
                 qPrintable(line + QStringLiteral(": ") + printed.join('|')));
    QVERIFY(!printed.contains(QStringLiteral("6 dl mj\u00f6lk")));

    k.d.files << k.pf.qpath(QStringLiteral("six.html"));
    k.Press("HTML");
    const std::string page = k.pf.read("six.html");
    QVERIFY2(page.find("9 dl mj") != std::string::npos && page.find("6 dl mj") == std::string::npos, page.c_str());

    // On to the next recipe: its own servings (none to count), as written.
    Click(k.view, "Command7");
    QCOMPARE(k.shown().name, QStringLiteral("Scones"));
    QVERIFY(!servings->isVisible());
    QCOMPARE(Child<QComboBox>(k.view, "ScaleFactor")->currentText(), QStringLiteral("1"));
    QCOMPARE(k.shown().ingredients, QStringLiteral("2 cups flour\n1/0 cup sugar\n"));
    // Printed as written: the print of the scaled recipe does not linger.
    const QStringList scones = k.printPdf(QStringLiteral("scones.pdf"));
    QVERIFY2(scones.contains(QStringLiteral("2 cups flour")), qPrintable(scones.join('|')));

    // And back: for 4 again.
    Click(k.view, "Command8");
    QCOMPARE(servings->value(), 4);
    QCOMPARE(k.shown().servings, QStringLiteral("(Serves 4)"));
    QCOMPARE(k.shown().ingredients, kAsWritten);
    QCOMPARE(Child<QComboBox>(k.view, "ScaleUnits")->currentText(), QStringLiteral("As written"));
    const QStringList four = k.printPdf(QStringLiteral("four.pdf"));
    QVERIFY2(four.contains(QStringLiteral("6 dl mj\u00f6lk")), qPrintable(four.join('|')));

    // Only shown: the cookbook is as it was.
    QCOMPARE(k.pf.read("BOOK.TXT"), test::Rec(kPancakes) + test::Rec(kScones));
}

void TestScaleView::otherMeasuresAFactorAndSavingAsANewRecipe()
{
    Kitchen k;
    QVERIFY(k.view != nullptr);
    auto* save = Child<QPushButton>(k.view, "ScaleSave");
    QVERIFY(!save->isEnabled());

    Choose(Child<QComboBox>(k.view, "ScaleUnits"), QStringLiteral("US"));
    QCOMPARE(k.shown().ingredients,
             QStringLiteral("1 1/4 cups vetemj\u00f6l\n2 1/2 cups mj\u00f6lk\n3 \u00e4gg\nsalt and pepper\n"));
    QCOMPARE(k.shown().method, QStringLiteral("Bake at 225 \u00b0C (435 \u00b0F).\n"));
    QCOMPARE(k.shown().servings, QStringLiteral("(Serves 4)"));

    // Saved under a name the cookbook does not hold: the first is refused.
    QVERIFY(save->isEnabled());
    k.d.inputs << QStringLiteral("Pancakes") << QStringLiteral("Pancakes in cups");
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(!k.d.shown.isEmpty());
    const QString refusal = k.d.shown.at(k.d.shown.size() - 2).text;
    QVERIFY2(refusal.contains(QStringLiteral("already exists")), qPrintable(refusal));
    auto saved = ReadRecipe(k.pf.path(), "BOOK.TXT", "Pancakes in cups");
    QVERIFY(bool(saved));
    QCOMPARE(saved->ingredients, (std::vector<std::string>{"1 1/4 cups vetemj\xF6l", "2 1/2 cups mj\xF6lk", "3 \xE4gg",
                                                           "salt and pepper"}));
    QCOMPARE(saved->method, std::vector<std::string>{"Bake at 225 \xB0"
                                                     "C (435 \xB0"
                                                     "F)."});
    auto original = ReadRecipe(k.pf.path(), "BOOK.TXT", "Pancakes");
    QVERIFY(bool(original));
    QCOMPARE(original->ingredients, kPancakes.ingredients);
    // The view goes on showing what it showed.
    QCOMPARE(k.shown().name, QStringLiteral("Pancakes"));
    QCOMPARE(Child<QComboBox>(k.view, "ScaleUnits")->currentText(), QStringLiteral("US"));

    // A recipe whose servings name no number goes by a factor; the amount
    // that cannot be computed with is said under the book, and kept.
    k.ctx->state().recipeToShow = RecipeRef{"BOOK.TXT", "Scones", 0};
    QCOMPARE(Visa::open(*k.ctx), k.view);
    auto* note = Child<QLabel>(k.view, "ScaleNote");
    QCOMPARE(note->text(), QString());
    Choose(Child<QComboBox>(k.view, "ScaleFactor"), QStringLiteral("2"));
    QCOMPARE(k.shown().ingredients, QStringLiteral("4 cups flour\n1/0 cup sugar\n"));
    QCOMPARE(k.shown().servings, QStringLiteral("(Serves a batch)"));
    QVERIFY(note->isVisible());
    QVERIFY2(note->text().contains(QStringLiteral("1/0 cup sugar")) && !note->text().contains(QStringLiteral("flour")),
             qPrintable(note->text()));
}

QTEST_MAIN(TestScaleView)
#include "test_scaleview.moc"
