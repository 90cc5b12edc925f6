/*
 * Runs the recipe search window: the constructor builds the controls, then load() fills the
 * choices, writes the search index of the open cookbook and collects every read failure into one
 * message. search() turns the controls into SearchCriteria and hands them to run(), which rewrites
 * the index when needed, searches through it and fills the hit list. bookChanged() and
 * lookAtBook() follow the cookbook file and its change watch. When the cookbook has changed,
 * lookAtBook() repeats the last search, both on returning to the window and before a hit is
 * opened, so the hits always describe the book as it now stands. m_indexed, m_watchedFile and
 * m_lastSearch are the state these methods share.
 */
#include "find/sok.h"

#include <QCollator>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <numeric>

#include "app/controls.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "app/sortorder.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "data/sidefiles.h"
#include "find/findfiles.h"
#include "find/findlists.h"
#include "find/recipesearch.h"

namespace pottiva {

namespace {

// The dish types as a sorted drop-down list holds them.
std::vector<std::string> SortedTypes(std::vector<std::string> types)
{
    const QCollator& collator = ListCollator();
    // A stable sort, so types the collator counts as equal keep the order in which they were read.
    std::stable_sort(types.begin(), types.end(), [&collator](const std::string& a, const std::string& b) {
        return collator.compare(FromFile(a), FromFile(b)) < 0;
    });
    return types;
}

// The height of the row of typed words, below the maximum cooking time:
// what lies below it moves down by as much.
constexpr int kWordsRow = 720;

}  // namespace

Sok::Sok(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("Search recipe"));
    // Sizes are in twips: the height is 4740 + 720 = 5460 twips, the words row added to the
    // original layout.
    setFixedSize(Px(7815), Px(4740 + kWordsRow));
    // In the middle of the screen, 500 twips above it.
    setProperty("centerAbove", 500);
    buildControls();
    OnActivation(this);
    // Back at the window after the cookbook changed elsewhere: the hits are
    // searched again.
    OnReturn(this, [this] { lookAtBook(); });
    // Must follow buildControls(), since it fills the combo boxes and the ingredient list.
    load();
}

void Sok::buildControls()
{
    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    options->setObjectName(QStringLiteral("Frame3"));
    options->setGeometry(PxRect(120, 120, 4335, 4500 + kWordsRow));

    auto* typeLabel = PlacedLabel(options, "Label1(4)", QStringLiteral("Search for dishes that are:"), 240, 300, 3855);
    m_type = new QComboBox(options);
    m_type->setObjectName(QStringLiteral("combo1"));
    m_type->setGeometry(PxRect(240, 555, 2655, 315));
    typeLabel->setBuddy(m_type);

    auto* timeLabel = PlacedLabel(options, "Label1(2)", QStringLiteral("Maximum cooking time:"), 240, 990, 3855);
    m_maxTime = new QComboBox(options);
    m_maxTime->setObjectName(QStringLiteral("Combo2"));
    m_maxTime->setGeometry(PxRect(240, 1245, 975, 315));
    timeLabel->setBuddy(m_maxTime);
    PlacedLabel(options, "Label1(3)", QStringLiteral("minutes"), 1320, 1275, 855);
    m_hours = PlacedButton(options, "Command4", QStringLiteral("?"), 2280, 1215, 375);
    m_hours->setToolTip(QStringLiteral("Minutes in hours"));

    auto* wordsLabel = PlacedLabel(options, "Label4", QStringLiteral("Name or words in the recipe:"), 240, 1710, 3855);
    m_words = new QLineEdit(options);
    m_words->setObjectName(QStringLiteral("Text1"));
    m_words->setGeometry(PxRect(240, 1965, 3855, 315));
    wordsLabel->setBuddy(m_words);

    // The ingredient label, the list and the Clear button all move down by kWordsRow, making room
    // for the words row at 1710.
    auto* ingredientsLabel = PlacedLabel(options, "Label3", QStringLiteral("Dish must contain the ingredient(s):"), 240,
                                         1710 + kWordsRow, 3855);
    m_ingredients = new QListWidget(options);
    m_ingredients->setObjectName(QStringLiteral("List2"));
    m_ingredients->setGeometry(PxRect(240, 1965 + kWordsRow, 3855, 1935));
    ingredientsLabel->setBuddy(m_ingredients);
    m_clear = PlacedButton(options, "Command5", QStringLiteral("Clear"), 240, 3990 + kWordsRow, 1215);

    auto* results = new QGroupBox(QStringLiteral("Results"), this);
    results->setObjectName(QStringLiteral("Frame2"));
    results->setGeometry(PxRect(4575, 120, 3120, 4020 + kWordsRow));
    m_hits = new QListWidget(results);
    m_hits->setObjectName(QStringLiteral("List1"));
    m_hits->setGeometry(PxRect(120, 300, 2880, 3240 + kWordsRow));
    m_hits->setAccessibleName(QStringLiteral("Results"));
    m_count = PlacedLabel(results, "Label2", QStringLiteral("0 hits"), 120, 3630 + kWordsRow, 1680);
    m_export = PlacedButton(results, "Command6", QStringLiteral("Export..."), 1920, 3570 + kWordsRow, 1080);
    m_export->setToolTip(QStringLiteral("Save the results as a Meal-Master file"));
    EnableWhileListed(m_export, m_hits);

    const int buttons = 4245 + kWordsRow;
    m_search = PlacedButton(this, "Command2", QStringLiteral("Search"), 4575, buttons, 975);
    m_search->setDefault(true);
    m_open = PlacedButton(this, "Command1", QStringLiteral("Open"), 5647, buttons, 975);
    m_close = PlacedButton(this, "Command3", QStringLiteral("Close"), 6720, buttons, 975);

    connect(m_search, &QPushButton::clicked, this, &Sok::search);
    connect(m_clear, &QPushButton::clicked, this, &Sok::clearIngredients);
    connect(m_open, &QPushButton::clicked, this, &Sok::openHit);
    connect(m_hits, &QListWidget::itemDoubleClicked, this, &Sok::openHit);
    connect(m_hours, &QPushButton::clicked, this, &Sok::showHours);
    // Takes the current file at the moment of the click, so the export matches the cookbook last
    // searched.
    connect(m_export, &QPushButton::clicked, this,
            [this] { ExportListedRecipes(m_ctx, m_hits, m_ctx.state().currentFile); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    UseDialogKeys(this, m_close);

    // The tab order follows the layout: the options from top to bottom, then Search, the results
    // and the remaining buttons.
    setTabOrder(m_type, m_maxTime);
    setTabOrder(m_maxTime, m_hours);
    setTabOrder(m_hours, m_words);
    setTabOrder(m_words, m_ingredients);
    setTabOrder(m_ingredients, m_clear);
    setTabOrder(m_clear, m_search);
    setTabOrder(m_search, m_hits);
    setTabOrder(m_hits, m_export);
    setTabOrder(m_export, m_open);
    setTabOrder(m_open, m_close);
    m_type->setFocus();
}

void Sok::load()
{
    // What cannot be read is named; the window stays, and without a
    // cookbook it writes no index.
    QStringList problems;
    const fs::path& folder = m_ctx.folder();
    if (auto words = ReadVocabularyToSearch(folder))
        FillEntries(m_ingredients, *words, true);
    else
        problems << FromMessage(words.error().message);

    // Points the watch at the cookbook the index is about to be written from, so that later
    // changes are measured against it; the result is not needed here.
    bookChanged();
    // When writing fails, m_indexed stays false and run() tries again on the next search.
    if (auto indexed = WriteSearchIndex(folder, m_ctx.state().currentFile))
        m_indexed = true;
    else
        problems << FromMessage(indexed.error().message);

    for (const std::string& m : MaxTimeChoices())
        m_maxTime->addItem(QString::fromStdString(m));

    // "(All types)" heads the list; the first dish type stays the choice on
    // opening, as the window always opened.
    m_type->addItem(FromFile(kAllTypesChoice));
    if (auto types = ReadDishTypes(folder)) {
        m_types = SortedTypes(std::move(*types));
        for (const std::string& t : m_types)
            m_type->addItem(FromFile(t));
    } else {
        problems << FromMessage(types.error().message);
    }
    // Index 1 is the first dish type; with no types read, only "(All types)" at index 0 remains.
    m_type->setCurrentIndex(m_types.empty() ? 0 : 1);
    // The choices run from 0 in steps of 10, so 50 / 10 = 5 selects the entry "50".
    m_maxTime->setCurrentIndex(kDefaultMaxTime / kMaxTimeStep);

    if (!problems.isEmpty())
        ReportWhenShown(m_ctx, this, problems.join(QStringLiteral("\n\n")), QStringLiteral("Error"), false);
}

void Sok::search()
{
    auto text = ToFile(m_words->text());
    // The typed text cannot be converted to the cookbook's encoding, so the error is shown and
    // nothing is searched.
    if (!text) {
        ShowError(m_ctx, this, text.error());
        return;
    }
    SearchCriteria criteria;
    // Entry 0 is "(All types)", and the dish types follow it.
    const int type = m_type->currentIndex();
    // Index 0 ("(All types)"), -1 (nothing chosen) or one beyond m_types leaves type empty, which
    // means every type; for example, index 3 picks m_types[2].
    if (type > 0 && static_cast<std::size_t>(type) <= m_types.size())
        criteria.type = m_types[static_cast<std::size_t>(type) - 1];
    // The choice texts are plain numbers, so toInt() yields the minutes directly.
    criteria.maxMinutes = m_maxTime->currentText().toInt();
    criteria.ingredients = TickedEntries(m_ingredients);
    criteria.words = SearchWords(*text);
    run(criteria);
}

bool Sok::bookChanged()
{
    const std::string& file = m_ctx.state().currentFile;
    // A different cookbook counts as changed, and the watch moves to it; for the same file, the
    // watch decides.
    if (file != m_watchedFile) {
        m_watchedFile = file;
        m_watch = ChangeWatch(FileIn(m_ctx.folder(), file));
        return true;
    }
    return m_watch.changed();
}

bool Sok::lookAtBook()
{
    if (!bookChanged())
        return false;
    // The index no longer matches the book, so the next run() writes it again.
    m_indexed = false;
    if (m_lastSearch) {
        const QListWidgetItem* selected = SelectedItem(m_hits);
        // The selected name is kept as bytes, because run() clears the list and every item with
        // it.
        const std::string before = selected != nullptr ? EntryBytes(selected) : std::string();
        run(*m_lastSearch);
        // An empty name means nothing was selected, so there is nothing to select again.
        if (QListWidgetItem* again = before.empty() ? nullptr : FindEntry(m_hits, before))
            m_hits->setCurrentItem(again);
    }
    return true;
}

void Sok::run(const SearchCriteria& criteria)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Cleared first, so a failed search leaves no hits from the earlier book.
    m_hits->clear();
    const fs::path& folder = m_ctx.folder();
    const std::string& file = m_ctx.state().currentFile;
    // The index is written anew for a cookbook that changed since it was
    // written, or that was missing when the window opened.
    if (bookChanged())
        m_indexed = false;
    Result<void> indexed = m_indexed ? Result<void>() : WriteSearchIndex(folder, file);
    // Follows the result, so a failed write is retried on the next search.
    m_indexed = indexed.ok();
    // Stored before searching, so that a later return to the window repeats this search even if it
    // failed now.
    m_lastSearch = criteria;
    Result<SearchOutcome> found =
        indexed ? SearchRecipes(folder, file, criteria) : Result<SearchOutcome>(indexed.error());
    if (found) {
        FillRecipes(m_hits, found->hits, found->occurrences);
        // The count is taken from the filled list. A search that examined nothing leaves the label
        // as it was, as the header describes.
        if (found->examined > 0)
            m_count->setText(QString::fromStdString(HitsText(static_cast<std::size_t>(m_hits->count()))));
    }
    QGuiApplication::restoreOverrideCursor();
    // Shown after the cursor is restored, so the error box is not covered by the wait cursor.
    if (!found)
        ShowError(m_ctx, this, found.error());
}

void Sok::clearIngredients()
{
    UntickAll(m_ingredients);
}

void Sok::openHit()
{
    const QListWidgetItem* hit = SelectedItem(m_hits);
    // With nothing selected, the window only beeps.
    if (hit == nullptr) {
        m_ctx.desktop().beep();
        return;
    }
    const std::string name = EntryBytes(hit);
    if (lookAtBook()) {
        // Searched again first: the name is opened if the cookbook still
        // holds it as a hit.
        hit = FindEntry(m_hits, name);
        if (hit == nullptr) {
            // The cookbook no longer yields this name as a hit, so it is reported instead of
            // opened.
            ReportRecipeGone(m_ctx, this, name, m_ctx.state().currentFile);
            return;
        }
    }
    ShowRecipeFromList(m_ctx, m_ctx.state().currentFile, hit);
}

void Sok::showHours()
{
    const QStringList lines = {
        QStringLiteral("60 min = 1h"),         QStringLiteral("30 min = \u00BD h"),
        QStringLiteral("90 min = 1\u00BD h"),  QStringLiteral("120 min = 2 h"),
        QStringLiteral("150 min = 2\u00BD h"), QStringLiteral("180 min = 3 h"),
        QStringLiteral("210 min = 3\u00BD h"), QStringLiteral("240 min = 4 h"),
        QStringLiteral("270 min = 4\u00BD h"), QStringLiteral("300 min = 5 h"),
    };
    // A fixed table of minutes against hours, matching the time choices in steps of 30 minutes.
    m_ctx.desktop().message(this, lines.join(QLatin1Char('\n')), QStringLiteral("Info"));
}

}  // namespace pottiva
