#include <QCollator>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "app/sortorder.h"
#include "app/twips.h"
#include "nutrition/cal.h"
#include "nutrition/indx.h"
#include "nutritionfixture.h"
#include "support/windowtest.h"

using namespace pottiva;
using test::Child;
using test::Click;
using test::NutritionBytes;
using test::WindowFixture;

namespace {

// Water, protein, fat and carbohydrates are the 4th to 7th lines of a record.
const std::vector<std::vector<std::string>> kTable = {
    {"Mj\xF6lk", "272", "65", "50", "25", "10", "15", "120", "0.1", "0.05", "1"},
    {"\xC4gg, r\xE5", "600", "143", "76", "12.6", "9.5", "0.7", "56", "1.75", "0.16", "0"},
    {"Coca-Cola", "176", "42", "89", "0", "0", "10.6", "2", "0.02", "0", "0"},
    {"Salt", "0", "0", "0", "0", "0", "0", "24", "0.33", "0", "0"},
    {"Socker", "1680", "400", "60", "20", "0", "20", "1", "0.05", "0", "0"},
    {"Kaffebr\xF6"
     "d",
     "1500", "3277", "1", "2", "3", "4", "50", "1", "0", "0"},
    // A last record cut short: the values it has, empty cells for the rest.
    {"Vatten", "0", "0", "100"},
};

NutritionRecord RecordOf(std::size_t row)
{
    return NutritionRecord{kTable[row][0], std::vector<std::string>(kTable[row].begin() + 1, kTable[row].end())};
}

// A folder with the small table above, and the nutrition windows.
struct Nutrition : WindowFixture {
    explicit Nutrition(bool withTable = true) : WindowFixture(false)
    {
        if (withTable)
            pf.write("index.txt", NutritionBytes(kTable));
        RegisterNutritionWindows(*ctx);
    }
};

// The pixel of an image at a polar place round the chart's centre, the angle
// in degrees from three o'clock, clockwise.
QColor At(const QImage& image, double degrees, double radiusPx)
{
    const double t = degrees * M_PI / 180;
    const double x = kPieCentreX / kTwipsPerPixel + radiusPx * std::cos(t);
    const double y = kPieCentreY / kTwipsPerPixel + radiusPx * std::sin(t);
    return image.pixelColor(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

QColor Colour(PieSlice slice)
{
    return PieQColor(slice);
}

// A click on a value cell of a row, as the user makes it.
void ClickRow(QTableWidget* grid, int row, int column = 3)
{
    grid->scrollToItem(grid->item(row, column));
    const QRect cell = grid->visualItemRect(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// The find box selects its text as it gets the focus, so typing replaces
// the last find.
void FocusFind(QLineEdit* text)
{
    text->setFocus();
    QTRY_VERIFY(text->hasFocus());
    QTRY_COMPARE(text->selectedText(), text->text());
}

QStringList Items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList Totals(const cal* w)
{
    QStringList out;
    for (int i = 6; i <= 15; ++i)
        out << Child<QLabel>(w, QStringLiteral("Label%1").arg(i).toLatin1().constData())->text();
    return out;
}

const QStringList kEmptyTotals = {"0 ", "0 ", "0 g ", "0 g ", "0 g ", "0 g ", "0 mg ", "0 mg ", "0 mg ", "0 mg "};

void ClickItem(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Chooses an ingredient and types its amount, then Enter, as a user adds.
void AddByKeys(cal* w, const QString& name, const QString& grams)
{
    // The last Add's timer empties the box 100 ms later, whatever was typed
    // meanwhile: a user types the next amount after that.
    QTRY_VERIFY(!Child<QTimer>(w, "Timer1")->isActive());
    ClickItem(Child<QListWidget>(w, "List1"), name);
    auto* amount = Child<QLineEdit>(w, "Text1");
    QCOMPARE(amount->text(), QString());
    QVERIFY(amount->hasFocus());
    test::Type(amount, grams);
    QTest::keyClick(amount, Qt::Key_Return);
}

}  // namespace

class TestNutritionWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::FailOnUnknownWindows(); }

    void indexOpensMaximisedWithTheWholeTable();
    void indexFontSizesSetTheColumnWidths();
    void indexFind();
    void pieChartDrawnOntoAnImage();
    void pieChartWithoutFatHasNoFatSector();
    void indexClickDrawsTheChartOverTheLastOne();
    void indexWithoutItsTable();

    void calculatorListsTheSortedNames();
    void addWithoutASelectionOnlyBeeps();
    void refusedLetterIsAnsweredAndCleared();
    void nextIngredientFromTheKeyboard();
    void addDeleteAndClear();
    void amountThatIsNoNumberAndBigTotals();
    void entryNoLongerInTheTable();
};

void TestNutritionWindows::indexOpensMaximisedWithTheWholeTable()
{
    Nutrition n;
    QVERIFY(n.ctx->open(window::Indx));
    auto* w = n.ctx->find<Indx>();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Nutrition index"));
    QVERIFY(FrameOf(w)->isMaximized());
    QVERIFY(n.d.shown.isEmpty());

    auto* grid = Child<QTableWidget>(w, "Grid1");
    QStringList headings;
    for (int c = 0; c < grid->columnCount(); ++c)
        headings << grid->horizontalHeaderItem(c)->text();
    QCOMPARE(headings, (QStringList{"kJ", "kcal", "Water g", "Protein g", "Fat g", "Carb.-hydrates g", "Kalcium mg",
                                    "Iron mg", "Vitamine A mg", "Vitamine C"}));
    // One row per record in file order, no empty row after the last.
    QCOMPARE(grid->rowCount(), 7);
    QCOMPARE(grid->verticalHeaderItem(0)->text(), QStringLiteral("Mjölk"));
    QCOMPARE(grid->verticalHeaderItem(1)->text(), QStringLiteral("Ägg, rå"));
    QCOMPARE(grid->verticalHeaderItem(6)->text(), QStringLiteral("Vatten"));
    QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("12.6"));
    QCOMPARE(grid->item(1, 3)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(grid->item(6, 2)->text(), QStringLiteral("100"));
    QCOMPARE(grid->item(6, 3)->text(), QString());
    QCOMPARE(grid->item(6, 9)->text(), QString());
    QCOMPARE(grid->currentIndex(), grid->model()->index(0, 0));

    QCOMPARE(Child<QLabel>(w, "Label2")->text(), QStringLiteral("(Click an ingredient)"));
    QCOMPARE(Child<QLabel>(w, "Label1(2)")->text(), QStringLiteral("(All data is given per 100 metric gram)"));
    QCOMPARE(Child<QPushButton>(w, "Command1")->text(), QStringLiteral("Go"));
    QVERIFY(Child<QLineEdit>(w, "Text1")->hasFocus());
    // The legend: the sectors' colours beside their names.
    const struct {
        const char* picture;
        const char* label;
        const char* text;
        QColor colour;
    } legend[] = {
        {"Picture1", "Label1(6)", "Water", QColor(0, 0, 128)},
        {"Picture3", "Label1(4)", "Fat", QColor(0, 128, 0)},
        {"Picture4", "Label1(3)", "Carb-hydrates", QColor(255, 255, 0)},
        {"Picture2", "Label1(5)", "Protein", QColor(128, 0, 0)},
    };
    for (const auto& l : legend) {
        auto* swatch = Child<QLabel>(w, l.picture);
        QCOMPARE(swatch->palette().color(QPalette::Window), l.colour);
        QCOMPARE(swatch->accessibleName(), QString::fromLatin1(l.text));
        QCOMPARE(Child<QLabel>(w, l.label)->text(), QString::fromLatin1(l.text));
    }
    // Water and fat in the first row, carbohydrates and protein below.
    QCOMPARE(Child<QLabel>(w, "Picture1")->y(), Child<QLabel>(w, "Picture3")->y());
    QCOMPARE(Child<QLabel>(w, "Picture4")->y(), Child<QLabel>(w, "Picture2")->y());
    QVERIFY(Child<QLabel>(w, "Picture4")->y() > Child<QLabel>(w, "Picture1")->y());

    // The grid fills the window but for the margins of the layout.
    QMdiSubWindow* frame = FrameOf(w);
    QCOMPARE(grid->width(), Px(Tw(frame->width()) - 350 - Tw(grid->x())));
    QCOMPARE(grid->height(), Px(Tw(frame->height()) - 950));

    // Opening it again brings the same window, maximised.
    frame->showNormal();
    QVERIFY(n.ctx->open(window::Indx));
    QCOMPARE(n.ctx->find<Indx>(), w);
    QVERIFY(frame->isMaximized());
    // It closes from its normal state.
    frame->close();
    QTRY_VERIFY(n.ctx->find<Indx>() == nullptr);
}

void TestNutritionWindows::indexFontSizesSetTheColumnWidths()
{
    Nutrition n;
    Indx* w = Indx::open(*n.ctx);
    auto* sizes = Child<QComboBox>(w, "Combo1");
    auto* grid = Child<QTableWidget>(w, "Grid1");
    QStringList offered;
    for (int i = 0; i < sizes->count(); ++i)
        offered << sizes->itemText(i);
    QCOMPARE(offered, (QStringList{"6", "8", "10", "12", "14", "16", "18", "20", "22", "24"}));
    QCOMPARE(sizes->currentText(), QStringLiteral("8"));
    QCOMPARE(grid->font().pointSize(), 8);
    QCOMPARE(grid->verticalHeader()->width(), Px(2208));
    // A heading wider than the size's width widens its column, never a
    // short one.
    const auto valueColumns = [grid](int twips) {
        QCOMPARE(grid->columnWidth(0), Px(twips));
        for (int c = 0; c < 10; ++c) {
            const QString heading = grid->horizontalHeaderItem(c)->text();
            QVERIFY(grid->columnWidth(c) >= Px(twips));
            QVERIFY2(QFontMetrics(grid->horizontalHeader()->font()).horizontalAdvance(heading) < grid->columnWidth(c),
                     qPrintable(heading));
        }
    };
    valueColumns(1152);

    // The last size, chosen with the keyboard.
    sizes->setFocus();
    QTest::keyClick(sizes, Qt::Key_End);
    QCOMPARE(sizes->currentText(), QStringLiteral("24"));
    QCOMPARE(grid->font().pointSize(), 24);
    QCOMPARE(grid->verticalHeader()->width(), Px(6624));
    valueColumns(3456);
    // Rows grow with the font, so a big size is not cut off.
    QVERIFY(grid->rowHeight(0) >= QFontMetrics(grid->font()).height());
}

void TestNutritionWindows::indexFind()
{
    Nutrition n;
    Indx* w = Indx::open(*n.ctx);
    auto* grid = Child<QTableWidget>(w, "Grid1");
    auto* text = Child<QLineEdit>(w, "Text1");
    auto* go = Child<QPushButton>(w, "Command1");
    auto selectedRows = [grid] {
        QList<int> rows;
        for (const QModelIndex& i : grid->selectionModel()->selectedRows())
            rows << i.row();
        return rows;
    };

    // Empty: nothing at all.
    QTest::mouseClick(go, Qt::LeftButton);
    QVERIFY(n.d.shown.isEmpty());
    QVERIFY(selectedRows().isEmpty());

    struct Case {
        QString typed;
        int row;  // -1: not found
    };
    const Case cases[] = {
        {QStringLiteral("äGG"), 1},  // a small first letter, capitals after it
        {QStringLiteral("mjÖLK"), 0},      {QStringLiteral("coca-"), 2},
        {QStringLiteral("coca-cola"), -1},  // the capital after the first letter is never matched
        {QStringLiteral("s"), 3},  // the first of two
        {QStringLiteral("socker"), 4},     {QStringLiteral("Vattenmelon"), -1},  // longer than every name
        {QStringLiteral("xylitol"), -1},
    };
    for (const Case& c : cases) {
        n.d.shown.clear();
        grid->setCurrentCell(5, 4);
        const QModelIndex before = grid->currentIndex();
        FocusFind(text);
        test::Type(text, c.typed);
        QCOMPARE(text->text(), c.typed);
        QTest::mouseClick(go, Qt::LeftButton);
        if (c.row < 0) {
            QCOMPARE(n.d.shown.size(), 1);
            QCOMPARE(n.d.last().text, QStringLiteral("Ingrediensen fanns ej"));
            QCOMPARE(n.d.last().kind, QStringLiteral("message"));
            QCOMPARE(grid->currentIndex(), before);
        } else {
            QVERIFY2(n.d.shown.isEmpty(), qPrintable(c.typed));
            QCOMPARE(selectedRows(), QList<int>{c.row});
            QCOMPARE(grid->currentRow(), c.row);
        }
        // Enter in the box finds the same row, with the grid focused first.
        n.d.shown.clear();
        grid->clearSelection();
        FocusFind(text);
        test::Type(text, c.typed);
        QTest::keyClick(text, Qt::Key_Return);
        QVERIFY(grid->hasFocus());
        if (c.row < 0)
            QCOMPARE(n.d.last().text, QStringLiteral("Ingrediensen fanns ej"));
        else
            QCOMPARE(selectedRows(), QList<int>{c.row});
    }
}

void TestNutritionWindows::pieChartDrawnOntoAnImage()
{
    // Water 50, protein 25, fat 10, carbohydrates 15: water from twelve to
    // six o'clock on the right, protein to nine, fat and carbohydrates on
    // the upper left.
    // Drawn over a surface that already shows something: nothing is erased.
    const QColor before(10, 200, 200);
    QImage known(Px(3000), Px(4500), QImage::Format_RGB32);
    known.fill(before);
    QPainter painter(&known);
    PaintPieChart(painter, PieChartOf(RecordOf(0)));
    painter.end();

    QCOMPARE(At(known, 0, 40), Colour(PieSlice::Water));
    QCOMPARE(At(known, -60, 60), Colour(PieSlice::Water));
    QCOMPARE(At(known, 135, 40), Colour(PieSlice::Protein));
    QCOMPARE(At(known, 198, 40), Colour(PieSlice::Fat));
    QCOMPARE(At(known, 243, 40), Colour(PieSlice::Carbohydrates));
    QCOMPARE(At(known, 243, 8), Colour(PieSlice::Carbohydrates));
    // Outside the circle the surface is as it was.
    QCOMPARE(At(known, 0, 75), before);
    QCOMPARE(At(known, 200, 80), before);
    QCOMPARE(known.pixelColor(2, 2), before);
    QCOMPARE(known.pixelColor(Px(1380), Px(1850) - 4), before);
    // Each line is 2 pixels wide: one line alone, straight to the right.
    QImage one(Px(3000), Px(4500), QImage::Format_RGB32);
    one.fill(Qt::white);
    PieChart single;
    single.lines.push_back({PieSlice::Fat, 0, kPieCentreX + kPieRadius, kPieCentreY});
    QPainter p3(&one);
    PaintPieChart(p3, single);
    p3.end();
    int across = 0;
    for (int y = 0; y < one.height(); ++y)
        across += one.pixelColor(Px(1380) + 30, y) == Colour(PieSlice::Fat) ? 1 : 0;
    QCOMPARE(across, 2);
}

void TestNutritionWindows::pieChartWithoutFatHasNoFatSector()
{
    // Socker: water 60, protein 20, fat 0, carbohydrates 20.
    QImage image(Px(3000), Px(4500), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const PieChart chart = PieChartOf(RecordOf(4));
    PaintPieChart(painter, chart);
    painter.end();
    // The fat share is one line at the boundary, and carbohydrates start there.
    int fatLines = 0;
    for (const PieLine& l : chart.lines)
        fatLines += l.slice == PieSlice::Fat ? 1 : 0;
    QCOMPARE(fatLines, 1);
    // Protein runs to 0.8 of the turn (198 degrees from three o'clock),
    // carbohydrates from there: no sector of dark green between them.
    QCOMPARE(At(image, 190, 40), Colour(PieSlice::Protein));
    QCOMPARE(At(image, 206, 40), Colour(PieSlice::Carbohydrates));
    int green = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            green += image.pixelColor(x, y) == Colour(PieSlice::Fat) ? 1 : 0;
    }
    QVERIFY2(green < 140, qPrintable(QString::number(green)));  // at most a line's worth
}

void TestNutritionWindows::indexClickDrawsTheChartOverTheLastOne()
{
    Nutrition n;
    Indx* w = Indx::open(*n.ctx);
    auto* grid = Child<QTableWidget>(w, "Grid1");
    auto* name = Child<QLabel>(w, "Label2");
    const QColor background = w->grab().toImage().pixelColor(Px(1380), Px(2850) - 40);

    ClickRow(grid, 0);
    QCOMPARE(name->text(), QStringLiteral("Mjölk"));
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(grid->currentRow(), 0);
    QImage shot = w->grab().toImage();
    QCOMPARE(At(shot, 0, 40), Colour(PieSlice::Water));
    QCOMPARE(At(shot, 135, 40), Colour(PieSlice::Protein));
    QCOMPARE(At(shot, 198, 40), Colour(PieSlice::Fat));
    QCOMPARE(At(shot, 243, 40), Colour(PieSlice::Carbohydrates));
    QCOMPARE(At(shot, 0, 85), background);
    // The chart stays across repaints.
    w->repaint();
    QCOMPARE(At(w->grab().toImage(), 0, 40), Colour(PieSlice::Water));

    // Coca-Cola: 89 of 99.6 water, the rest carbohydrates, painted over the
    // last chart.
    ClickRow(grid, 2, 7);
    QCOMPARE(name->text(), QStringLiteral("Coca-Cola"));
    shot = w->grab().toImage();
    QCOMPARE(At(shot, 135, 40), Colour(PieSlice::Water));
    QCOMPARE(At(shot, 200, 40), Colour(PieSlice::Water));
    QCOMPARE(At(shot, 260, 40), Colour(PieSlice::Carbohydrates));
    QVERIFY(n.d.shown.isEmpty());

    // Salt has nothing to share out: nothing is drawn, and the window says so.
    ClickRow(grid, 3);
    QCOMPARE(name->text(), QStringLiteral("Salt"));
    QCOMPARE(n.d.shown.size(), 1);
    QCOMPARE(n.d.last().text, QStringLiteral("Water, protein, fat and carbohydrates of \"Salt\" are all 0, so there is "
                                             "no chart to draw."));
    shot = w->grab().toImage();
    QCOMPARE(At(shot, 135, 40), Colour(PieSlice::Water));

    // Enter on a row is the click of the keyboard.
    grid->setFocus();
    grid->setCurrentCell(1, 2);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(name->text(), QStringLiteral("Ägg, rå"));

    // A name that the file no longer holds is said so; the chart stays.
    n.pf.write("index.txt", NutritionBytes({kTable[0], kTable[2]}));
    n.d.shown.clear();
    ClickRow(grid, 4);
    QCOMPARE(n.d.shown.size(), 1);
    QVERIFY2(n.d.last().text.contains(QStringLiteral("Socker")), qPrintable(n.d.last().text));
    QCOMPARE(At(w->grab().toImage(), 0, 40), Colour(PieSlice::Water));

    // The heading row draws nothing.
    n.d.shown.clear();
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->columnViewportPosition(2) + 5, grid->horizontalHeader()->height() / 2));
    QVERIFY(n.d.shown.isEmpty());
    QCOMPARE(name->text(), QStringLiteral("Socker"));
}

void TestNutritionWindows::indexWithoutItsTable()
{
    Nutrition n(false);
    Indx* w = Indx::open(*n.ctx);
    QTRY_COMPARE(n.d.shown.size(), 1);
    QVERIFY2(n.d.last().text.contains(QStringLiteral("index.txt")), qPrintable(n.d.last().text));
    auto* grid = Child<QTableWidget>(w, "Grid1");
    QCOMPARE(grid->rowCount(), 0);
    QCOMPARE(grid->columnCount(), 10);
    // A find has nothing to find.
    test::Type(Child<QLineEdit>(w, "Text1"), QStringLiteral("mj"));
    Click(w, "Command1");
    QCOMPARE(n.d.last().text, QStringLiteral("Ingrediensen fanns ej"));

    n.ctx->open(window::cal);
    QTRY_COMPARE(n.d.shown.size(), 3);
    QVERIFY2(n.d.last().text.contains(QStringLiteral("index.txt")), qPrintable(n.d.last().text));
}

void TestNutritionWindows::calculatorListsTheSortedNames()
{
    Nutrition n;
    QVERIFY(n.ctx->open(window::cal));
    auto* w = n.ctx->find<cal>();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("The (kcal)culator"));
    // Sorted as every list of the program, in the user's locale.
    QStringList sorted{"Mjölk", "Ägg, rå", "Coca-Cola", "Salt", "Socker", "Kaffebröd", "Vatten"};
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return ListCollator().compare(a, b) < 0; });
    QCOMPARE(Items(Child<QListWidget>(w, "List1")), sorted);
    QVERIFY(Child<QListWidget>(w, "List1")->hasFocus());
    QCOMPARE(Totals(w), kEmptyTotals);
    QStringList labels;
    for (int i = 0; i < 10; ++i)
        labels << Child<QLabel>(w, QStringLiteral("Label4(%1)").arg(i).toLatin1().constData())->text();
    QCOMPARE(labels, (QStringList{"Energy (kJ)", "kcal:", "water:", "protein:", "fat:", "carbonhydrates:", "kalcium:",
                                  "iron:", "vitamine A:", "vitamine C:"}));
    QCOMPARE(Child<QLabel>(w, "Label2")->text(), QStringLiteral("Specific mass (gram):"));
    QCOMPARE(Child<QLineEdit>(w, "Text1")->maxLength(), 4);
    QVERIFY(Child<QPushButton>(w, "Command1")->isDefault());
    QVERIFY(!Child<QPushButton>(w, "Command4")->isVisible());
    QCOMPARE(Child<QPushButton>(w, "Command4")->text(), QStringLiteral("Räkna!"));

    Click(w, "Command6");
    QCOMPARE(n.d.opened.size(), 1);
    QVERIFY(n.d.opened.first().toLocalFile().endsWith(QStringLiteral("/help/kcal.html")));
    // Esc closes it.
    QTest::keyClick(Child<QListWidget>(w, "List1"), Qt::Key_Escape);
    QTRY_VERIFY(n.ctx->find<cal>() == nullptr);
}

void TestNutritionWindows::addWithoutASelectionOnlyBeeps()
{
    Nutrition n;
    auto* w = n.ctx->show<cal>();
    auto* amount = Child<QLineEdit>(w, "Text1");
    amount->setFocus();
    test::Type(amount, QStringLiteral("150"));
    Click(w, "Command1");
    QCOMPARE(n.d.beeps, 1);
    QVERIFY(n.d.shown.isEmpty());
    QVERIFY(w->meal().empty());
    QCOMPARE(Child<QListWidget>(w, "List2")->count(), 0);
    QCOMPARE(amount->text(), QStringLiteral("150"));
    // A selection without an amount: the same.
    ClickItem(Child<QListWidget>(w, "List1"), QStringLiteral("Salt"));
    QCOMPARE(amount->text(), QString());
    QTest::keyClick(amount, Qt::Key_Return);
    QCOMPARE(n.d.beeps, 2);
    QVERIFY(n.d.shown.isEmpty());
    QVERIFY(w->meal().empty());
    QCOMPARE(Totals(w), kEmptyTotals);
}

// After an amount is added the next ingredient is found from the keyboard:
// letters, the paging keys, Home and End reach the ingredient list, and a
// letter typed into the emptied amount box is no wrong amount.
void TestNutritionWindows::nextIngredientFromTheKeyboard()
{
    Nutrition n;
    auto* w = n.ctx->show<cal>();
    auto* list = Child<QListWidget>(w, "List1");
    auto* amount = Child<QLineEdit>(w, "Text1");
    const QStringList names = Items(list);
    AddByKeys(w, QStringLiteral("Salt"), QStringLiteral("5"));
    QVERIFY(amount->hasFocus());
    QTRY_VERIFY(!Child<QTimer>(w, "Timer1")->isActive());

    QTest::keyClick(amount, Qt::Key_K);
    QVERIFY(list->hasFocus());
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Kaffebr\u00f6d"));
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentItem()->text(), names.last());
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(list->currentItem()->text(), names.first());
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(amount->hasFocus());
    QTest::keyClick(amount, Qt::Key_PageDown);
    QVERIFY(list->hasFocus());
    QVERIFY(list->currentRow() > 0);
    // A letter after a pause starts a new search, not "kv".
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    QTest::keyClick(list, Qt::Key_V);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Vatten"));
    QVERIFY(list->currentItem()->isSelected());
    QTest::keyClick(list, Qt::Key_Return);
    test::Type(amount, QStringLiteral("200"));
    QTest::keyClick(amount, Qt::Key_Return);
    QCOMPARE(Items(Child<QListWidget>(w, "List2")), (QStringList{"Salt", "Vatten"}));
    QVERIFY(n.d.shown.isEmpty());
}

void TestNutritionWindows::refusedLetterIsAnsweredAndCleared()
{
    Nutrition n;
    auto* w = n.ctx->show<cal>();
    auto* amount = Child<QLineEdit>(w, "Text1");
    auto* timer = Child<QTimer>(w, "Timer1");
    QCOMPARE(timer->interval(), 100);
    QVERIFY(timer->isSingleShot());
    amount->setFocus();

    // Digits, a full stop and the codes from 247 up pass.
    test::Type(amount, QStringLiteral("1.5"));
    QVERIFY(n.d.shown.isEmpty());
    QCOMPARE(amount->text(), QStringLiteral("1.5"));

    QTest::keyClick(amount, Qt::Key_A);
    QCOMPARE(n.d.shown.size(), 1);
    QCOMPARE(n.d.last().text, QStringLiteral("Endast siffror, tack!"));
    QCOMPARE(n.d.last().title, QStringLiteral("Fel"));
    QVERIFY(n.d.last().beep);
    // The letter still goes in, and the box is emptied shortly after.
    QCOMPARE(amount->text(), QStringLiteral("1.5a"));
    QVERIFY(timer->isActive());
    QTRY_COMPARE(amount->text(), QString());
    QVERIFY(!timer->isActive());

    // Text from an input method meets the same rule.
    struct Case {
        QString commit;
        bool refused;
    };
    const Case cases[] = {
        {QStringLiteral("7"), false},     {QStringLiteral("÷"), false},  // 247
        {QStringLiteral("ö"), true},  // 246
        {QStringLiteral("€"), true},  // 128
        {QStringLiteral("\u4e00"), true},  // no Windows-1252 code: no digit either
    };
    for (const Case& c : cases) {
        n.d.shown.clear();
        amount->clear();
        QInputMethodEvent event;
        event.setCommitString(c.commit);
        QCoreApplication::sendEvent(amount, &event);
        QCOMPARE(amount->text(), c.commit);
        QCOMPARE(n.d.shown.size(), c.refused ? 1 : 0);
        if (c.refused) {
            QCOMPARE(n.d.last().text, QStringLiteral("Endast siffror, tack!"));
            QTRY_COMPARE(amount->text(), QString());
        }
    }
}

void TestNutritionWindows::addDeleteAndClear()
{
    Nutrition n;
    auto* w = n.ctx->show<cal>();
    auto* names = Child<QListWidget>(w, "List2");
    auto* amounts = Child<QListWidget>(w, "List3");

    AddByKeys(w, QStringLiteral("Mjölk"), QStringLiteral("150"));
    QCOMPARE(Items(names), QStringList{"Mjölk"});
    QCOMPARE(Items(amounts), QStringList{"150"});
    QCOMPARE(names->currentRow(), 0);
    QCOMPARE(amounts->currentRow(), 0);
    QCOMPARE(Child<QLineEdit>(w, "Text1")->text(), QString());
    // 150 g: kJ 408, kcal 97.5 -> 98, water 75, protein 37.5 -> 38, fat 15,
    // carbohydrates 22.5 -> 22, calcium 180, iron 0.15 -> 0, vitamin A
    // 0.075 -> 0, vitamin C 1.5 -> 2.
    QCOMPARE(Totals(w),
             (QStringList{"408 ", "98 ", "75 g ", "38 g ", "15 g ", "22 g ", "180 mg ", "0 mg ", "0 mg ", "2 mg "}));

    // The same again is a second entry; Add by a click this time.
    ClickItem(Child<QListWidget>(w, "List1"), QStringLiteral("Mjölk"));
    test::Type(Child<QLineEdit>(w, "Text1"), QStringLiteral("50"));
    Click(w, "Command1");
    AddByKeys(w, QStringLiteral("Ägg, rå"), QStringLiteral("0"));
    QCOMPARE(Items(names), (QStringList{"Mjölk", "Mjölk", "Ägg, rå"}));
    QCOMPARE(Items(amounts), (QStringList{"150", "50", "0"}));
    QCOMPARE(names->currentRow(), 2);
    // 50 g adds 136, 32.5 -> 32, 25, 12.5 -> 12, 5, 7.5 -> 8, 60, 0, 0, 0.5 -> 0;
    // 0 g adds nothing.
    QCOMPARE(Totals(w),
             (QStringList{"544 ", "130 ", "100 g ", "50 g ", "20 g ", "30 g ", "240 mg ", "0 mg ", "0 mg ", "2 mg "}));

    // Selecting in either list selects the same entry in the other; Delete
    // takes the first 150 g away.
    QTest::mouseClick(amounts->viewport(), Qt::LeftButton, {}, amounts->visualItemRect(amounts->item(0)).center());
    QCOMPARE(names->currentRow(), 0);
    Click(w, "Command2");
    QCOMPARE(Items(names), (QStringList{"Mjölk", "Ägg, rå"}));
    QCOMPARE(Items(amounts), (QStringList{"50", "0"}));
    QCOMPARE(Totals(w),
             (QStringList{"136 ", "32 ", "25 g ", "12 g ", "5 g ", "8 g ", "60 mg ", "0 mg ", "0 mg ", "0 mg "}));
    // Delete of the last entries: the totals read as when empty.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                          names->visualItemRect(names->item(names->count() - 1)).center());
        Click(w, "Command2");
    }
    QCOMPARE(names->count(), 0);
    QCOMPARE(amounts->count(), 0);
    QVERIFY(w->meal().empty());
    QCOMPARE(Totals(w), kEmptyTotals);
    // Delete with nothing there removes nothing.
    Click(w, "Command2");
    QCOMPARE(Totals(w), kEmptyTotals);

    AddByKeys(w, QStringLiteral("Socker"), QStringLiteral("100"));
    QCOMPARE(Totals(w).first(), QStringLiteral("1680 "));
    Click(w, "Command3");
    QCOMPARE(names->count(), 0);
    QCOMPARE(amounts->count(), 0);
    QVERIFY(w->meal().empty());
    QCOMPARE(Totals(w), kEmptyTotals);
    QVERIFY(n.d.shown.isEmpty());
    QCOMPARE(n.d.beeps, 0);
}

void TestNutritionWindows::amountThatIsNoNumberAndBigTotals()
{
    Nutrition n;
    auto* w = n.ctx->show<cal>();
    // "." passes the key rule but is no amount: said so, nothing added.
    AddByKeys(w, QStringLiteral("Socker"), QStringLiteral("."));
    QCOMPARE(n.d.shown.size(), 1);
    QVERIFY2(n.d.last().text.contains(QStringLiteral("\".\"")), qPrintable(n.d.last().text));
    QVERIFY(w->meal().empty());
    QCOMPARE(Child<QListWidget>(w, "List2")->count(), 0);
    QTRY_COMPARE(Child<QLineEdit>(w, "Text1")->text(), QString());

    // Past the 16-bit range: 9999 g of 3277 kcal per 100 g, twice, shown whole.
    n.d.shown.clear();
    AddByKeys(w, QStringLiteral("Kaffebröd"), QStringLiteral("9999"));
    AddByKeys(w, QStringLiteral("Kaffebröd"), QStringLiteral("9999"));
    QVERIFY(n.d.shown.isEmpty());
    // 99.99 x 3277 = 327667.23 -> 327667, twice.
    QCOMPARE(Totals(w).at(1), QStringLiteral("655334 "));
}

void TestNutritionWindows::entryNoLongerInTheTable()
{
    Nutrition n;
    auto* w = n.ctx->show<cal>();
    AddByKeys(w, QStringLiteral("Mjölk"), QStringLiteral("100"));
    // The table changes while the window is open: Mjölk is gone.
    n.pf.write("index.txt", NutritionBytes({kTable[4]}));
    AddByKeys(w, QStringLiteral("Socker"), QStringLiteral("100"));
    QCOMPARE(n.d.shown.size(), 1);
    QCOMPARE(n.d.last().text, QStringLiteral("\"Mjölk\" is no longer in the nutrition table \"index.txt\" and is not "
                                             "counted in the totals."));
    QCOMPARE(Totals(w).first(), QStringLiteral("1680 "));
    QCOMPARE(Child<QListWidget>(w, "List2")->count(), 2);
}

QTEST_MAIN(TestNutritionWindows)
#include "test_nutrition_windows.moc"
