/*
 * Lets the user tick the vocabulary entries they have at home and lists the current cookbook's
 * recipes whose recognised ingredient lines are all ticked. Construction reads the vocabulary and
 * counts the cookbook's records; search writes the work file through StartFridgeSearch and then
 * drives a FridgeScan from a zero-interval timer in time slices, with a panel covering the window
 * until endSearch fills the results. lookAtBook runs on return to the window, before a search and
 * before opening a result, recounting after the cookbook changed and dropping results it no longer
 * names. leave, reached from closeEvent or the destructor, runs once: it stops the scan, restores
 * the cursor, deletes the work file and releases the menu hold.
 */
#include "find/kylen.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <set>

#include "app/checklist.h"
#include "app/controls.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "data/recipebook.h"
#include "find/findfiles.h"
#include "find/findlists.h"
#include "find/fridge.h"

namespace pottiva {

namespace {

// The search runs in slices between which the window is painted: long
// enough that painting costs little, short enough that the bar moves
// smoothly for the eye.
constexpr int kSliceMs = 15;
// Records per step call; the clock is read only between calls, so a slice can overrun kSliceMs by
// one call's work.
constexpr std::size_t kRecordsPerCheck = 64;

const QString& FridgeFilter()
{
    static const QString filter = QStringLiteral("Kylsk\u00E5p-filer (*.kyl);;Alla filer (*.*)");
    return filter;
}

fs::path ChosenPath(const QString& file)
{
    return fs::path(file.toStdString());
}

}  // namespace

kylen::kylen(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("The Fridge"));
    setFixedSize(Px(6615), Px(5280));
    setProperty("centerAbove", 400);
    // The cookbook must not be switched while its recipes are counted and searched.
    m_menuHold = new CookbookMenuHold(m_ctx, this, true);
    // The name is taken once; searches, exports and opens all use this stored name rather than the
    // state's current file.
    m_file = m_ctx.state().currentFile;
    buildControls();
    OnActivation(this);
    // Back at the window after the cookbook changed elsewhere: the count
    // is taken again and the results keep only what the cookbook holds.
    OnReturn(this, [this] { lookAtBook(); });
    // Runs after buildControls, since it fills m_pantry and may report into the built window.
    load();
}

kylen::~kylen()
{
    // Also reached when the window is destroyed without a close event; m_left keeps the work of
    // leave to once.
    leave();
}

void kylen::buildControls()
{
    m_leftPanel = new QWidget(this);
    m_leftPanel->setObjectName(QStringLiteral("Picture1"));
    m_leftPanel->setGeometry(PxRect(0, 0, 3360, 5280));
    auto* mark = new QLabel(QStringLiteral("&Mark what you have at home:"), m_leftPanel);
    mark->setObjectName(QStringLiteral("Label1"));
    mark->setGeometry(PxRect(120, 120, 3120, 255));
    m_pantry = new QListWidget(m_leftPanel);
    SpeakRowsAsCheckBoxes(m_pantry);
    m_pantry->setObjectName(QStringLiteral("List1"));
    m_pantry->setGeometry(PxRect(120, 375, 3120, 3390));
    mark->setBuddy(m_pantry);
    m_load = PlacedButton(m_leftPanel, "Command6", QStringLiteral("Open another fridge"), 120, 3885, 3120);
    m_save = PlacedButton(m_leftPanel, "Command7", QStringLiteral("Save this fridge"), 120, 4305, 3120);
    m_untick = PlacedButton(m_leftPanel, "Command2", QStringLiteral("Delete all"), 120, 4725, 3120);

    m_search = PlacedButton(this, "Command3", QStringLiteral("Search"), 3375, 120, 3120);
    m_results = new QListWidget(this);
    m_results->setObjectName(QStringLiteral("List3"));
    m_results->setGeometry(PxRect(3375, 600, 3120, 3645));
    m_results->setAccessibleName(QStringLiteral("Recipes you can cook"));
    m_open = PlacedButton(this, "Command9", QStringLiteral("&Open"), 3375, 4305, 1500);
    m_close = PlacedButton(this, "Command4", QStringLiteral("&Close"), 4995, 4305, 1500);
    m_export = PlacedButton(this, "Command12", QStringLiteral("Export..."), 3375, 4725, 1500);
    m_export->setToolTip(QStringLiteral("Save the recipes as a Meal-Master file"));
    // setSearching also sets this button, so it stays off during a search whatever the list holds.
    EnableWhileListed(m_export, m_results);
    m_help = PlacedButton(this, "Command11", QStringLiteral("Help"), 4995, 4725, 1500);

    // The progress panel covers the whole window while a search runs.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Picture2"));
    // The fixed size was set in the constructor before buildControls, so rect() here is already
    // the window's full area.
    panel->setGeometry(rect());
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* caption = new QLabel(QStringLiteral("Searching ..."), panel);
    caption->setObjectName(QStringLiteral("Label2"));
    caption->setGeometry(PxRect(360, 1800, 5895, 375));
    caption->setAlignment(Qt::AlignCenter);
    QFont bold = caption->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    caption->setFont(bold);
    m_bar = new QProgressBar(panel);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setGeometry(PxRect(360, 2400, 5895, 375));
    m_bar->setRange(0, 100);
    m_bar->setAccessibleName(QStringLiteral("Searched"));
    m_status = new QLabel(panel);
    m_status->setObjectName(QStringLiteral("Label3"));
    m_status->setGeometry(PxRect(360, 2940, 5895, 255));
    m_status->setAlignment(Qt::AlignCenter);
    m_progress = panel;
    m_progress->hide();
    m_bar->hide();

    m_stepTimer = new QTimer(this);
    // A zero interval fires whenever the event loop is idle, so painting and input are handled
    // between slices.
    m_stepTimer->setInterval(0);
    connect(m_stepTimer, &QTimer::timeout, this, &kylen::searchStep);

    connect(m_load, &QPushButton::clicked, this, &kylen::openFridge);
    connect(m_save, &QPushButton::clicked, this, &kylen::saveFridge);
    connect(m_untick, &QPushButton::clicked, this, &kylen::untickAll);
    connect(m_search, &QPushButton::clicked, this, &kylen::search);
    connect(m_results, &QListWidget::itemDoubleClicked, this, &kylen::openResult);
    connect(m_export, &QPushButton::clicked, this, [this] { ExportListedRecipes(m_ctx, m_results, m_file); });
    connect(m_open, &QPushButton::clicked, this, &kylen::openResult);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_help, &QPushButton::clicked, this, [this] { m_ctx.openHelp(QStringLiteral("fridge.html")); });
    // Esc presses "&Open", as it always has in this window.
    UseDialogKeys(this, m_open);

    setTabOrder(m_pantry, m_load);
    setTabOrder(m_load, m_save);
    setTabOrder(m_save, m_untick);
    setTabOrder(m_untick, m_search);
    setTabOrder(m_search, m_results);
    setTabOrder(m_results, m_open);
    setTabOrder(m_open, m_close);
    setTabOrder(m_close, m_help);
    m_pantry->setFocus();
}

void kylen::load()
{
    QStringList problems;
    if (auto words = ReadVocabularyToSearch(m_ctx.folder()))
        FillEntries(m_pantry, *words, true);
    else
        problems << FromMessage(words.error().message);
    // The watch is taken before counting; lookAtBook asks it whether the cookbook changed since.
    m_watch = ChangeWatch(FileIn(m_ctx.folder(), m_file));
    if (auto count = CountRecipesToSearch(m_ctx.folder(), m_file))
        m_recipeCount = *count;
    else
        problems << FromMessage(count.error().message);
    // Both failures are joined into a single message, separated by a blank line.
    if (!problems.isEmpty())
        ReportWhenShown(m_ctx, this, problems.join(QStringLiteral("\n\n")), QStringLiteral("Error"), false);
}

bool kylen::lookAtBook()
{
    // A search that runs has read the cookbook already; it is looked at
    // again once the search is done.
    if (searching() || !m_watch.changed())
        return false;
    // The count bounds the search, so it follows the cookbook.
    if (auto count = CountRecipesToSearch(m_ctx.folder(), m_file))
        m_recipeCount = *count;
    // A failed name read leaves this set empty, so every result row is then removed; a failed
    // count keeps the previous count.
    std::set<std::string> held;
    if (auto names = ReadRecipeNames(m_ctx.folder(), m_file))
        held.insert(names->begin(), names->end());
    // Walking backwards keeps the indices still to visit valid while takeItem removes rows.
    for (int i = m_results->count() - 1; i >= 0; --i) {
        if (held.count(EntryBytes(m_results->item(i))) == 0)
            delete m_results->takeItem(i);
    }
    return true;
}

void kylen::search()
{
    if (searching())
        return;
    // Recounting first makes the scan's bound fit the cookbook as it stands when the work file is
    // written.
    lookAtBook();
    m_progress->raise();
    m_progress->show();
    // repaint paints at once, so the panel shows before the work of this call rather than after
    // it.
    m_progress->repaint();
    const std::vector<std::string> atHome = TickedEntries(m_pantry);
    if (atHome.empty()) {
        // Nothing at home: the results of the last search stay.
        m_progress->hide();
        return;
    }
    m_results->clear();
    m_bar->setValue(0);
    m_bar->show();
    m_leftPanel->hide();
    setSearching(true);
    // The vocabulary passed is the pantry in its sorted display order, so among entries equal but
    // for case the recogniser keeps the one listed first here.
    auto scan = StartFridgeSearch(m_ctx.folder(), m_file, AllEntries(m_pantry), atHome, m_recipeCount);
    if (!scan) {
        // With no scan, endSearch only restores the controls and panel before the error is shown.
        endSearch();
        ShowError(m_ctx, this, scan.error());
        return;
    }
    // Held on the heap so endSearch and leave can drop it, releasing the mapped work file.
    m_scan = std::make_unique<FridgeScan>(std::move(*scan));
    showProgress();
    m_stepTimer->start();
}

void kylen::searchStep()
{
    QElapsedTimer slice;
    slice.start();
    bool more = true;
    // At least one step runs per slice; if a step of 64 records takes 4 ms, about four steps run
    // before the 15 ms check stops the loop.
    while (more && slice.elapsed() < kSliceMs)
        more = m_scan->step(kRecordsPerCheck);
    showProgress();
    if (!more)
        endSearch();
}

void kylen::showProgress()
{
    m_bar->setValue(m_scan->percent());
    m_status->setText(QStringLiteral("I have found %1 recipes...").arg(m_scan->found()));
}

void kylen::endSearch()
{
    m_stepTimer->stop();
    if (m_scan) {
        // Results appear only here, at the end; the slices only update the bar and count.
        FillRecipes(m_results, m_scan->hits(), m_scan->occurrences());
        m_scan.reset();
    }
    // Leaving nothing current or selected makes "&Open" do nothing until the user picks a row.
    m_results->setCurrentItem(nullptr);
    m_results->clearSelection();
    m_progress->hide();
    setSearching(false);
    m_leftPanel->show();
    m_bar->hide();
    m_search->setFocus();
}

void kylen::setSearching(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_search, m_results, m_open, m_close, m_help})
        w->setEnabled(!on);
    m_export->setEnabled(!on && m_results->count() > 0);
    // The flag keeps each push of the override cursor matched by exactly one restore, since Qt
    // stacks override cursors.
    if (on && !m_waitCursor) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_waitCursor = true;
    } else if (!on && m_waitCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
}

void kylen::saveFridge()
{
    const QString file = m_ctx.desktop().saveFile(this, QStringLiteral("Spara kylsk\u00E5p"), FridgeFilter(),
                                                  QString::fromLatin1(kFridgeExtension.data(),
                                                                      static_cast<qsizetype>(kFridgeExtension.size())));
    if (file.isEmpty())
        return;
    // Only the ticked entries are written, under the program folder's lock.
    if (auto written = WriteFridgeFile(m_ctx.folder(), ChosenPath(file), TickedEntries(m_pantry)); !written)
        ShowError(m_ctx, this, written.error());
}

void kylen::openFridge()
{
    const QString file =
        m_ctx.desktop().openFile(this, QStringLiteral("\u00D6ppna tidigare kylsk\u00E5p"), FridgeFilter());
    if (file.isEmpty())
        return;
    auto lines = ReadFridgeFile(ChosenPath(file));
    if (!lines) {
        ShowError(m_ctx, this, lines.error());
        return;
    }
    // Hiding the list during many check-state changes avoids a repaint per row.
    m_pantry->hide();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // FridgeTicks gives one value per entry in the order passed, so ticks[i] belongs to row i.
    const std::vector<bool> ticks = FridgeTicks(AllEntries(m_pantry), *lines);
    for (int i = 0; i < m_pantry->count(); ++i)
        m_pantry->item(i)->setCheckState(ticks[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    if (m_pantry->count() > 0)
        m_pantry->setCurrentRow(0);
    m_pantry->show();
    QGuiApplication::restoreOverrideCursor();
}

std::vector<std::string> kylen::tickedEntries() const
{
    return TickedEntries(m_pantry);
}

void kylen::untickAll()
{
    UntickAll(m_pantry);
}

void kylen::openResult()
{
    // Without a selection "&Open" does nothing, not even a beep.
    const QListWidgetItem* result = SelectedItem(m_results);
    if (result == nullptr)
        return;
    const std::string name = EntryBytes(result);
    // A changed cookbook may have deleted the selected item, so it is looked up again by its
    // bytes.
    if (lookAtBook()) {
        result = FindEntry(m_results, name);
        if (result == nullptr) {
            ReportRecipeGone(m_ctx, this, name, m_file);
            return;
        }
    }
    ShowRecipeFromList(m_ctx, m_file, result);
}

void kylen::closeEvent(QCloseEvent* event)
{
    // Cleanup happens before the base handler so the work file is removed even if the close goes
    // on to destroy the window.
    leave();
    QWidget::closeEvent(event);
}

void kylen::leave()
{
    // Both closeEvent and the destructor call this; the flag stops a second run.
    if (m_left)
        return;
    m_left = true;
    m_stepTimer->stop();
    // The scan maps the work file; dropping it first means the file is no longer mapped when it is
    // removed.
    m_scan.reset();
    if (m_waitCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
    RemoveFridgeWorkFile(m_ctx.folder());
    // Lets the cookbook menu switch cookbooks again once the window is gone.
    m_menuHold->release();
}

}  // namespace pottiva
