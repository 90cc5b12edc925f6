/*
 * A row of controls that chooses how the recipe view shows a recipe. A recipe whose servings give
 * a number gets a servings box; any other gets a list of factors. There is also a measure system
 * and a button that saves the result as a new recipe. factor and units turn the choice into a
 * RecipeRewrite, which ShownAs applies to the record. reset must run with each new record, and
 * each change a user makes emits changed.
 */
#include "browse/scalebar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "app/qtext.h"
#include "nutrition/foodmeasures.h"

namespace pottiva {

namespace {

// The factors offered for a recipe whose servings name no number, as a cook
// says them.
const struct {
    const char* text;
    double value;
} kFactors[] = {
    {"1/4", 0.25},  {"1/3", 1.0 / 3}, {"1/2", 0.5}, {"2/3", 2.0 / 3}, {"3/4", 0.75}, {"1", 1}, {"1 1/2", 1.5}, {"2", 2},
    {"2 1/2", 2.5}, {"3", 3},         {"4", 4},     {"5", 5},         {"6", 6},      {"8", 8}, {"10", 10},
};
// The index of the "1" entry in kFactors, the factor that leaves amounts as they are. It must move
// if the table above changes.
constexpr int kOneIndex = 5;

// The top of the servings box, and the bound that reset clamps a record's own servings to.
constexpr int kMostServings = 999;

}  // namespace

ScaleBar::ScaleBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScaleBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    m_servingsLabel = new QLabel(QStringLiteral("Servings:"), this);
    m_servings = new QSpinBox(this);
    m_servings->setObjectName(QStringLiteral("ScaleServings"));
    m_servings->setAccessibleName(QStringLiteral("Servings to show"));
    m_servings->setToolTip(QStringLiteral("Show the recipe for this many servings"));
    m_servings->setRange(1, kMostServings);
    m_servingsLabel->setBuddy(m_servings);

    m_factorLabel = new QLabel(QStringLiteral("Factor:"), this);
    m_factor = new QComboBox(this);
    m_factor->setObjectName(QStringLiteral("ScaleFactor"));
    m_factor->setAccessibleName(QStringLiteral("Factor to show"));
    m_factor->setToolTip(QStringLiteral("Show the recipe's amounts times this factor"));
    // Each item's data holds its numeric factor, which factor() reads back.
    for (const auto& f : kFactors)
        m_factor->addItem(QString::fromLatin1(f.text), f.value);
    m_factorLabel->setBuddy(m_factor);

    auto* unitsLabel = new QLabel(QStringLiteral("Measures:"), this);
    m_units = new QComboBox(this);
    m_units->setObjectName(QStringLiteral("ScaleUnits"));
    m_units->setAccessibleName(QStringLiteral("Measures to show"));
    // "As written" carries no data, so units() finds an invalid QVariant and answers with no
    // system.
    m_units->addItem(QStringLiteral("As written"));
    m_units->addItem(QStringLiteral("Metric"), static_cast<int>(kitchen::MeasureSystem::Metric));
    m_units->addItem(QStringLiteral("US"), static_cast<int>(kitchen::MeasureSystem::Us));
    unitsLabel->setBuddy(m_units);

    m_saveAsNew = new QPushButton(QStringLiteral("Save as new recipe..."), this);
    m_saveAsNew->setObjectName(QStringLiteral("ScaleSave"));
    m_saveAsNew->setToolTip(QStringLiteral("Add the recipe as it is shown to the cookbook under a name of its own"));
    connect(m_saveAsNew, &QPushButton::clicked, this, &ScaleBar::saveAsNewRequested);

    m_unusable = new QLabel(this);
    m_unusable->setObjectName(QStringLiteral("ScaleNote"));
    m_unusable->setTextFormat(Qt::PlainText);
    QPalette note = m_unusable->palette();
    note.setColor(QPalette::WindowText, QColor(0x99, 0x33, 0x00));
    m_unusable->setPalette(note);
    // Its width is ignored, so a long note cannot widen the row. The stretch below gives it what
    // room is left.
    m_unusable->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    row->addWidget(m_servingsLabel);
    row->addWidget(m_servings);
    row->addWidget(m_factorLabel);
    row->addWidget(m_factor);
    row->addSpacing(8);
    row->addWidget(unitsLabel);
    row->addWidget(m_units);
    row->addWidget(m_saveAsNew);
    row->addSpacing(8);
    row->addWidget(m_unusable, 1);

    // The save button is enabled only when something would change: a factor other than 1, or a
    // chosen measure system.
    const auto choiceChanged = [this] {
        m_saveAsNew->setEnabled(factor() != 1 || units());
        Q_EMIT changed();
    };
    connect(m_servings, &QSpinBox::valueChanged, this, choiceChanged);
    connect(m_factor, &QComboBox::currentIndexChanged, this, choiceChanged);
    connect(m_units, &QComboBox::currentIndexChanged, this, choiceChanged);
    // Starts the controls from an empty record, so they are consistent before the first real one
    // arrives.
    reset(Recipe{});
}

void ScaleBar::reset(const Recipe& record)
{
    // Signals are blocked, so resetting the controls neither emits changed nor runs choiceChanged.
    // The save button is therefore disabled by hand below.
    const QSignalBlocker quietServings(m_servings);
    const QSignalBlocker quietFactor(m_factor);
    const QSignalBlocker quietUnits(m_units);
    m_ownServings = kitchen::ServingsNumber(record.servings);
    const bool counted = m_ownServings.has_value();
    // The record's servings are rounded and kept within 1..999. For example, 2.5 becomes 3, 0.3
    // becomes 1, and 1500 becomes 999. Without a number the box starts at 1, hidden.
    m_startServings = counted ? static_cast<int>(std::clamp(std::lround(*m_ownServings), 1L, long{kMostServings})) : 1;
    m_servings->setValue(m_startServings);
    m_factor->setCurrentIndex(kOneIndex);
    m_units->setCurrentIndex(0);
    // Only one way of scaling is offered: servings for a counted recipe, the factor list
    // otherwise.
    m_servingsLabel->setVisible(counted);
    m_servings->setVisible(counted);
    m_factorLabel->setVisible(!counted);
    m_factor->setVisible(!counted);
    m_saveAsNew->setEnabled(false);
    showUnusable({});
}

// With counted servings, the factor is the chosen servings over the record's own. For example, own
// servings of 2.5 show as 3, and choosing 5 gives 5 / 2.5 = 2.
double ScaleBar::factor() const
{
    if (!m_ownServings)
        return m_factor->currentData().toDouble();
    // Untouched, the box shows the record's own servings, which may have
    // been "2.5" or "4-6": as written, not rounded.
    if (m_servings->value() == m_startServings)
        return 1;
    const double serves = m_servings->value();
    return serves / *m_ownServings;
}

std::optional<kitchen::MeasureSystem> ScaleBar::units() const
{
    const QVariant system = m_units->currentData();
    if (!system.isValid())
        return std::nullopt;
    return static_cast<kitchen::MeasureSystem>(system.toInt());
}

// Answers with no rewrite when the factor is 1 and no system is chosen, so ShownAs returns the
// record unchanged. Food densities are read from the folder only when a rewrite is made.
std::optional<kitchen::RecipeRewrite> ScaleBar::rewrite(const fs::path& folder) const
{
    const double f = factor();
    const auto u = units();
    if (f == 1 && !u)
        return std::nullopt;
    return kitchen::RecipeRewrite{f, u, FoodDensities(folder)};
}

// Appends what was changed to the name. For example, "Pancakes" at 8 instead of 4 servings, in
// Metric, becomes "Pancakes (8 servings, Metric)". A factor shows as "× 1 1/2".
QString ScaleBar::suggestedName(const QString& name) const
{
    QStringList how;
    if (m_ownServings && m_servings->value() != m_startServings)
        how << QStringLiteral("%1 servings").arg(m_servings->value());
    else if (!m_ownServings && m_factor->currentIndex() != kOneIndex)
        how << QString(QChar(0xD7)) + QLatin1Char(' ') + m_factor->currentText();
    if (units())
        how << m_units->currentText();
    return how.isEmpty() ? name : name + QStringLiteral(" (") + how.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// An empty list clears both the note and its tooltip. Otherwise the trimmed lines are joined with
// "; " in the label and one to a line in the tooltip.
void ScaleBar::showUnusable(const std::vector<std::string>& lines)
{
    if (lines.empty()) {
        m_unusable->clear();
        m_unusable->setToolTip(QString());
        return;
    }
    QStringList shown;
    for (const std::string& l : lines)
        shown << FromFile(l).trimmed();
    m_unusable->setText(QStringLiteral("Left as written: ") + shown.join(QStringLiteral("; ")));
    m_unusable->setToolTip(QStringLiteral("These amounts could not be computed with and are shown as written:\n")
                           + shown.join(QLatin1Char('\n')));
}

// Without a rewrite the record comes back as it is, and the report is not touched.
Recipe ShownAs(const Recipe& record, const std::optional<kitchen::RecipeRewrite>& how, kitchen::RewriteReport* report)
{
    if (!how)
        return record;
    return kitchen::RewriteRecipe(record, *how, report);
}

}  // namespace pottiva
