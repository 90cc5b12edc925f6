/*
 * Drives the recipe view's "Nutrition" toolbar button and checks the nutrition window it opens:
 * the title, the totals table with a whole-recipe and a per-serving column, and the list of lines
 * not counted. Moving the view to the next recipe and pressing again must refill the same window
 * rather than open a second one.
 */
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "../browse/browsefixture.h"
#include "app/windows.h"
#include "browse/visa.h"
#include "nutrition/nutritiontable.h"
#include "nutrition/recipenutritionwindow.h"

using namespace pottiva;

class TestRecipeNutritionWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Before each test, any window the test did not expect is made to fail it.
    void init() { pottiva::test::FailOnUnknownWindows(); }
    void viewButtonShowsTheRecipesTotals();
};

// The figures are summed by hand from the shipped tables in the tests of
// the counting.
void TestRecipeNutritionWindow::viewButtonShowsTheRecipesTotals()
{
    // Pancakes serves 2 and Omelette serves 1; the view shows them in this order.
    test::BrowseFixture f(test::Record("Pancakes",
                                       {"For the batter:", "1 dl flour", "3 large eggs", "2 dl milk",
                                        "50 g Butter, melted", "1 pinch salt", "2 dl mj\xF6lk"},
                                       {"Mix."}, "2")
                          + test::Record("Omelette", {"4 eggs"}, {"Fry."}, "1"));
    // Registered before the view opens, so its button can open the nutrition window.
    RegisterNutritionWindows(*f.ctx);
    f.ctx->state().recipeToShow.name = "Pancakes";
    Visa* view = Visa::open(*f.ctx);
    QVERIFY(view != nullptr);

    auto press = [&] {
        QToolButton* button = nullptr;
        for (QToolButton* b : view->findChildren<QToolButton*>()) {
            if (b->text() == QStringLiteral("Nutrition"))
                button = b;
        }
        QVERIFY(button != nullptr);
        QVERIFY(button->isVisible());  // on the toolbar, not behind its overflow
        QTest::mouseClick(button, Qt::LeftButton);
    };
    press();
    RecipeNutrition* w = nullptr;
    // Retried until the window appears, since it may open only after the click's events are
    // processed.
    QTRY_VERIFY((w = f.ctx->find<RecipeNutrition>()) != nullptr);
    auto* totals = w->findChild<QTableWidget*>(QStringLiteral("Totals"));
    QVERIFY(totals != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Nutrition: Pancakes"));
    QCOMPARE(totals->horizontalHeaderItem(1)->text(), QStringLiteral("Per serving (serves 2)"));
    QCOMPARE(totals->verticalHeaderItem(kEnergyKcal)->text(), QStringLiteral("kcal:"));
    QCOMPARE(totals->item(kEnergyKcal, 0)->text(), QStringLiteral("890"));
    QCOMPARE(totals->item(kEnergyKcal, 1)->text(), QStringLiteral("445"));
    QCOMPARE(totals->item(kFat, 0)->text(), QStringLiteral("63 g"));
    auto* notCounted = w->findChild<QListWidget*>(QStringLiteral("NotCounted"));
    // Only two lines are listed: the heading line is not an ingredient and is left out.
    QCOMPARE(notCounted->count(), 2);
    QCOMPARE(notCounted->item(0)->text(), QStringLiteral("1 pinch salt \u2013 no weight for this measure"));
    QCOMPARE(notCounted->item(1)->text(), QStringLiteral("2 dl mj\u00f6lk \u2013 food not in the nutrition table"));

    // The next recipe of the view, and the open window shows it.
    view->forward();
    QCOMPARE(view->shownRecipe().name, std::string("Omelette"));
    press();
    // Same pointer: the open window is reused.
    QCOMPARE(f.ctx->find<RecipeNutrition>(), w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Nutrition: Omelette"));
    // Omelette serves 1, so its per-serving figure equals the whole.
    QCOMPARE(totals->item(kEnergyKcal, 0)->text(), QStringLiteral("286"));  // 4 × 50 g × 1.43
    QCOMPARE(totals->item(kEnergyKcal, 1)->text(), QStringLiteral("286"));
    QCOMPARE(notCounted->count(), 0);
}

QTEST_MAIN(TestRecipeNutritionWindow)
#include "test_recipenutrition_window.moc"
