/*
 * Shows the ten calculator totals for the recipe the app state names, for the whole recipe and per
 * serving, and lists the ingredient lines left out. The constructor builds the controls and then
 * calls recount, and open reuses an existing window by calling recount on it. recount reads the
 * recipe, decides whether to scale it, counts it, and then fills the heading, the grid and the
 * list. On a read or count error it reports the error and returns early, so the window keeps
 * whatever it showed before.
 */
#include "nutrition/recipenutritionwindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "app/messages.h"
#include "app/qtext.h"
#include "kitchen/arithmetic.h"
#include "nutrition/calculator.h"
#include "nutrition/recipenutrition.h"

namespace pottiva {

namespace {

// %g prints the shortest form, so 4 shows as "4" and 2.5 as "2.5".
QString ServingsNumberText(double servings)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", servings);
    return QString::fromLatin1(buffer);
}

QString TotalCellText(std::size_t v, long long total)
{
    // Trims any spaces the calculator's text carries around the number, so the cell holds just the
    // figure.
    return FromFile(TotalText(v, total)).trimmed();
}

}  // namespace

RecipeNutrition::RecipeNutrition(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("Nutrition"));
    setProperty("centerAbove", 400);
    buildControls();
    // Counted here so the window is filled before it is first shown.
    recount();
}

void RecipeNutrition::open(AppContext& context)
{
    if (auto* w = context.find<RecipeNutrition>()) {
        // The state may now name another recipe or number of servings, so a reused window counts
        // again before it is raised.
        w->recount();
        context.raise(w);
        return;
    }
    context.show<RecipeNutrition>();
}

void RecipeNutrition::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("Heading"));
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);

    // One row per nutrition value; column 0 is the whole recipe and column 1 is per serving.
    m_totals = new QTableWidget(static_cast<int>(kNutritionValueCount), 2, this);
    m_totals->setObjectName(QStringLiteral("Totals"));
    m_totals->setAccessibleName(QStringLiteral("Totals"));
    m_totals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_totals->setSelectionMode(QAbstractItemView::NoSelection);
    // Nothing to select, so the corner button would be a stop that does nothing.
    m_totals->setCornerButtonEnabled(false);
    QStringList labels;
    for (std::string_view l : kTotalLabels)
        labels << QString::fromLatin1(l.data(), static_cast<int>(l.size()));
    m_totals->setVerticalHeaderLabels(labels);
    m_totals->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The sum of the row heights plus the header and 4 pixels, so all ten rows fit without
    // scrolling.
    m_totals->setMinimumHeight(m_totals->verticalHeader()->length() + m_totals->horizontalHeader()->height() + 4);
    layout->addWidget(m_totals);

    m_notCountedLabel = new QLabel(QStringLiteral("Not counted:"), this);
    layout->addWidget(m_notCountedLabel);
    m_notCounted = new QListWidget(this);
    m_notCounted->setObjectName(QStringLiteral("NotCounted"));
    m_notCounted->setAccessibleName(QStringLiteral("Not counted"));
    m_notCountedLabel->setBuddy(m_notCounted);
    layout->addWidget(m_notCounted);
    resize(420, 480);
}

void RecipeNutrition::recount()
{
    const AppState& s = m_ctx.state();
    const RecipeRef ref = s.resolved(s.recipeForNutrition);
    auto recipe = ReadRecipe(m_ctx.folder(), ref);
    if (!recipe) {
        ReportWhenShown(m_ctx, this, FromMessage(recipe.error().message), QStringLiteral("Error"), true);
        return;
    }
    // At the servings the view shows, when it shows another number than the
    // record names.
    std::optional<double> serves;
    // Scales only when the view's number parses and differs from the recipe's own. For example, a
    // recipe that serves 4 viewed at 6 is counted at 6, while a view at 4 or an unreadable number
    // counts the recipe as stored.
    const auto shown = kitchen::ServingsNumber(s.servingsForNutrition);
    if (shown && shown != kitchen::ServingsNumber(recipe->servings))
        serves = shown;
    auto count = CountRecipe(m_ctx.folder(), *recipe, serves);
    if (!count) {
        ReportWhenShown(m_ctx, this, FromMessage(count.error().message), QStringLiteral("Error"), true);
        return;
    }
    // Title and heading change only after both reads succeed.
    setWindowTitle(QStringLiteral("Nutrition: ") + FromFile(recipe->name));
    m_heading->setText(FromFile(recipe->name));
    // False when the recipe names no servings number; the second column then gets empty cells.
    const bool perServing = count->servings.has_value();
    m_totals->setHorizontalHeaderLabels(
        {QStringLiteral("Whole recipe"),
         perServing ? QStringLiteral("Per serving (serves %1)").arg(ServingsNumberText(*count->servings))
                    : QStringLiteral("Per serving (servings not named)")});
    for (std::size_t v = 0; v < kNutritionValueCount; ++v) {
        const int row = static_cast<int>(v);
        // setItem replaces and deletes the item left by the previous count.
        m_totals->setItem(row, 0, new QTableWidgetItem(TotalCellText(v, count->whole[v])));
        m_totals->setItem(row, 1,
                          new QTableWidgetItem(perServing ? TotalCellText(v, count->perServing[v]) : QString()));
    }
    // Cleared first so a recount does not add to the earlier list.
    m_notCounted->clear();
    for (const UncountedLine& u : count->uncounted) {
        const std::string_view why = NotCountedText(u.why);
        m_notCounted->addItem(FromFile(u.line) + QStringLiteral(" \u2013 ")
                              + QString::fromLatin1(why.data(), static_cast<int>(why.size())));
    }
}

}  // namespace pottiva
