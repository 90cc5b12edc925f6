/*
 * Builds the shopping-list window: it takes the recipes handed over in the app state, scales each
 * to the chosen servings, merges their ingredients into lines with kitchen::MergeShopping, and
 * shows each line as a checkable row. Ticks and removals are kept in sets keyed by a line's
 * identity string, so every rebuild after a change of servings or of what is at home puts them
 * back on the same lines. What is at home comes from a fridge file or an open fridge window and is
 * added to m_atHome before a rebuild. Print and save use only the lines that are neither ticked
 * nor removed.
 */
#include "browse/frmshopping.h"

#include <QCollator>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "app/checklist.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "app/sortorder.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "data/sidefiles.h"
#include "data/textfile.h"
#include "find/fridge.h"
#include "find/kylen.h"
#include "nutrition/foodmeasures.h"
#include "planning/printing.h"
#include "planning/printouts.h"

namespace pottiva {

namespace {

// The fridge's own dialog for its files, so a saved fridge is found where
// the fridge keeps it.
constexpr std::string_view kAtHomeTitle = "\xC3\x96ppna tidigare kylsk\xC3\xA5p";
constexpr std::string_view kAtHomeFilter = "Kylsk\xC3\xA5p-filer (*.kyl)|*.kyl|Alla filer (*.*)|*.*";
constexpr std::string_view kShoppingTextFilter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";

// What a line is made of: its ingredient and the recipe lines it adds up.
// The same after a change of servings or of what is at home, so a tick or
// a removal stays with its line; a new recipe adding to a line makes it a
// line of its own.
std::string LineIdentity(const kitchen::ShoppingLine& line)
{
    // Example: key "flour" added up from recipe lines "a" and "b" gives "flour\x1Fa\x1Fb"; the
    // separator keeps parts ["ab", "c"] apart from ["a", "bc"] as long as no part holds that byte.
    std::string id = line.key;
    for (const std::string& f : line.from) {
        id += '\x1F';
        id += f;
    }
    return id;
}

// The identity that rebuild stores under Qt::UserRole; an item without one gives an empty array.
QByteArray IdentityOf(const QListWidgetItem* item)
{
    return item->data(Qt::UserRole).toByteArray();
}

}  // namespace

// The order matters: the controls must exist before anything else touches them, and the vocabulary
// and densities must be loaded before takeRecipes, whose rebuild merges with them.
frmShopping::frmShopping(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("Shopping list"));
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("centerAbove", 400);
    buildControls();
    // A fridge window may open or close while this one stands, so the button is checked again on
    // each activation of this window or of any subwindow.
    OnActivation(this, [this] { updateFridgeButton(); });
    if (QMdiArea* area = m_ctx.area())
        connect(area, &QMdiArea::subWindowActivated, this, [this] { updateFridgeButton(); });
    loadVocabulary();
    m_density = FoodDensities(m_ctx.folder());
    takeRecipes();
    updateFridgeButton();
    m_lines->setFocus();
}

// An open window is brought forward and takes the newly handed recipes itself; a new window takes
// them in its constructor.
frmShopping* frmShopping::open(AppContext& context)
{
    if (frmShopping* open = context.find<frmShopping>()) {
        context.show<frmShopping>();
        open->takeRecipes();
        return open;
    }
    return context.show<frmShopping>();
}

void frmShopping::buildControls()
{
    m_lines = new QListWidget(this);
    m_lines->setObjectName(QStringLiteral("List1"));
    m_lines->setAccessibleName(QStringLiteral("Shopping list"));
    m_lines->setGeometry(PxRect(120, 120, 5040, 4200));
    SpeakRowsAsCheckBoxes(m_lines);
    m_lines->installEventFilter(this);
    connect(m_lines, &QListWidget::itemChanged, this, &frmShopping::lineChanged);

    const int left = 5280;
    const int width = 2760;
    m_servingsLabel = new QLabel(QStringLiteral("Servings"), this);
    m_servingsLabel->setObjectName(QStringLiteral("Label2"));
    m_servingsLabel->setGeometry(PxRect(left, 120, width, 255));
    m_servings = new QSpinBox(this);
    m_servings->setObjectName(QStringLiteral("Text1"));
    m_servings->setRange(0, 999);
    // No number: each recipe for the servings it is written for.
    m_servings->setSpecialValueText(QStringLiteral("As written"));
    m_servings->setGeometry(PxRect(left, 390, 1500, 330));
    m_servingsLabel->setBuddy(m_servings);
    // Every change of servings merges the list again; takeRecipes blocks this signal while it sets
    // the value, so that rebuild runs only once.
    connect(m_servings, &QSpinBox::valueChanged, this, [this] { rebuild(); });

    auto button = [this, left, width](const char* name, const QString& caption, int top) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(PxRect(left, top, width, 375));
        return b;
    };
    m_remove = button("Command1", QStringLiteral("Remove"), 960);
    m_atHomeFile = button("Command2", QStringLiteral("What I have at home..."), 1440);
    m_fridge = button("Command3", QStringLiteral("Take off what the fridge has"), 1920);
    m_print = button("Command4", QStringLiteral("Print"), 2640);
    m_save = button("Command5", QStringLiteral("Save..."), 3120);
    m_close = button("Command6", QStringLiteral("Close"), 3945);
    connect(m_remove, &QPushButton::clicked, this, &frmShopping::removeLine);
    connect(m_atHomeFile, &QPushButton::clicked, this, &frmShopping::takeOffFile);
    connect(m_fridge, &QPushButton::clicked, this, &frmShopping::takeOffFridge);
    connect(m_print, &QPushButton::clicked, this, &frmShopping::print);
    connect(m_save, &QPushButton::clicked, this, &frmShopping::save);
    connect(m_close, &QPushButton::clicked, this, &frmShopping::closeWindow);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("Label1"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_note->setGeometry(PxRect(120, 4440, 7920, 735));

    UseDialogKeys(this, m_close);
    setFixedSize(Px(8160), Px(5295));
    // Chains the tab order from the list through the spin box and the buttons, top to bottom.
    QWidget* previous = m_lines;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_servings, m_remove, m_atHomeFile, m_fridge, m_print, m_save, m_close}) {
        setTabOrder(previous, w);
        previous = w;
    }
}

void frmShopping::loadVocabulary()
{
    // Read from the cookbook folder; on failure m_vocabulary stays as it was.
    auto words = ReadVocabulary(m_ctx.folder());
    if (!words) {
        // The list still adds up without it, only in another order.
        ReportWhenShown(m_ctx, this, FromMessage(words.error().message), QStringLiteral("Error"), false);
        return;
    }
    m_vocabulary = std::move(*words);
    // The order the fridge's list shows, so what is bought together stands
    // together.
    const QCollator& order = ListCollator();
    std::stable_sort(m_vocabulary.begin(), m_vocabulary.end(), [&order](const std::string& a, const std::string& b) {
        return order.compare(FromFile(a), FromFile(b)) < 0;
    });
}

// Consumes the hand-over: the recipes, the adds flag and the servings are taken out of the state
// and reset, so a later open does not take the same recipes again. Without adds, the list starts
// over: recipes, ticks, removals and what is at home are all cleared.
void frmShopping::takeRecipes()
{
    AppState& s = m_ctx.state();
    const bool adds = s.shoppingAdds;
    const std::vector<RecipeRef> refs = std::move(s.shoppingRecipes);
    const double servings = s.shoppingServings;
    s.shoppingRecipes.clear();
    s.shoppingAdds = false;
    s.shoppingServings = 0;
    if (!adds) {
        m_recipes.clear();
        m_ticked.clear();
        m_removed.clear();
        m_atHome.clear();
    }
    // The recipes as their cookbooks hold them now; the list keeps them so,
    // whatever becomes of the cookbook while the user shops.
    QStringList problems;
    for (const RecipeRef& ref : refs) {
        if (auto r = ReadRecipe(m_ctx.folder(), s.resolved(ref)))
            m_recipes.push_back(std::move(*r));
        else
            problems << FromMessage(r.error().message);
    }
    if (!problems.isEmpty())
        ReportWhenShown(m_ctx, this, problems.join(QStringLiteral("\n\n")), QStringLiteral("Error"), false);
    const QSignalBlocker quiet(m_servings);
    if (!adds)
        m_servings->setValue(std::isfinite(servings) ? static_cast<int>(std::clamp(servings, 0.0, 999.0) + 0.5) : 0);
    rebuild();
}

void frmShopping::rebuild()
{
    // At 0 every recipe keeps factor 1; with a number, a recipe for which FactorFor gives no
    // factor keeps factor 1 too and is named in the note.
    const int serves = m_servings->value();
    std::vector<kitchen::ListedRecipe> listed;
    QStringList asWritten;
    for (const Recipe& r : m_recipes) {
        double factor = 1;
        if (serves > 0) {
            if (auto f = kitchen::FactorFor(r, serves))
                factor = *f;
            else
                asWritten << FromFile(r.name);
        }
        listed.push_back({r, factor});
    }
    m_list = kitchen::MergeShopping(listed, m_vocabulary, m_atHome, m_density);

    // clear destroys the items, so the current line is remembered by identity and found again
    // among the new items; if it is gone, the first row becomes current.
    const QByteArray current = m_lines->currentItem() != nullptr ? IdentityOf(m_lines->currentItem()) : QByteArray();
    m_lines->clear();
    for (const kitchen::ShoppingLine& line : m_list.lines) {
        const std::string id = LineIdentity(line);
        // A removed line stays out of every rebuild until takeRecipes starts the list over.
        if (m_removed.count(id) != 0)
            continue;
        // Made whole before it joins the list, which reports every change
        // of a line in it as the user's.
        auto* item = new QListWidgetItem(FromFile(line.text));
        item->setData(Qt::UserRole, QByteArray::fromStdString(id));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_ticked.count(id) != 0 ? Qt::Checked : Qt::Unchecked);
        m_lines->addItem(item);
        // Applies the strike-out and grey to a line that arrives ticked; putting its identity into
        // m_ticked again changes nothing.
        lineChanged(item);
        if (IdentityOf(item) == current)
            m_lines->setCurrentItem(item);
    }
    if (m_lines->currentItem() == nullptr && m_lines->count() > 0)
        m_lines->setCurrentRow(0);

    QStringList note;
    if (!m_list.leftOut.empty())
        note << QStringLiteral("Left out, at home: ") + FromFile(m_list.leftOut).join(QStringLiteral("; "));
    if (!asWritten.isEmpty())
        note << QStringLiteral("As written, naming no servings: ") + asWritten.join(QStringLiteral("; "));
    m_note->setText(note.join(QLatin1Char('\n')));
}

// Serves both the list's itemChanged signal and rebuild. The blocker is needed because setting an
// item's font or colour makes the list emit itemChanged again, which would call back into this
// method.
void frmShopping::lineChanged(QListWidgetItem* item)
{
    const bool ticked = item->checkState() == Qt::Checked;
    const std::string id = IdentityOf(item).toStdString();
    if (ticked)
        m_ticked.insert(id);
    else
        m_ticked.erase(id);
    // Crossed out and grey, as a cook crosses a line off on paper.
    QFont f = m_lines->font();
    f.setStrikeOut(ticked);
    const QSignalBlocker quiet(m_lines);
    item->setFont(f);
    if (ticked)
        item->setForeground(m_lines->palette().color(QPalette::Disabled, QPalette::Text));
    else
        item->setData(Qt::ForegroundRole, QVariant());
}

// The removal is recorded by identity so rebuild leaves the line out, and its tick is dropped with
// it. The current row stays at the same index, now the next line, or the last one: removing row 2
// of 3 leaves 2 rows, so row min(2, 1) = 1.
void frmShopping::removeLine()
{
    QListWidgetItem* item = m_lines->currentItem();
    if (item == nullptr)
        return;
    const std::string id = IdentityOf(item).toStdString();
    m_removed.insert(id);
    m_ticked.erase(id);
    const int row = m_lines->row(item);
    delete m_lines->takeItem(row);
    if (m_lines->count() > 0)
        m_lines->setCurrentRow(std::min(row, m_lines->count() - 1));
}

void frmShopping::takeOffFile()
{
    const QString file = m_ctx.desktop().openFile(this, FromMessage(kAtHomeTitle), DialogFilter(kAtHomeFilter));
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    auto words = ReadFridgeFile(fs::path(file.toStdString()));
    if (!words) {
        ShowError(m_ctx, this, words.error());
        return;
    }
    // Appended as read; a word already at home is added again, and MergeShopping receives both.
    m_atHome.insert(m_atHome.end(), words->begin(), words->end());
    rebuild();
}

void frmShopping::takeOffFridge()
{
    const kylen* fridge = m_ctx.find<kylen>();
    // The fridge may have closed since the button was enabled; then the button is only turned off.
    if (fridge == nullptr) {
        updateFridgeButton();
        return;
    }
    const std::vector<std::string> ticked = fridge->tickedEntries();
    m_atHome.insert(m_atHome.end(), ticked.begin(), ticked.end());
    rebuild();
}

void frmShopping::updateFridgeButton()
{
    m_fridge->setEnabled(m_ctx.find<kylen>() != nullptr);
}

// The rows' texts as shown, ticked lines included.
QStringList frmShopping::shownLines() const
{
    QStringList out;
    for (int i = 0; i < m_lines->count(); ++i)
        out << m_lines->item(i)->text();
    return out;
}

// Made from the merged list rather than from the rows; lines ticked or removed are dropped, while
// the note on what was left out at home is kept.
std::vector<std::string> frmShopping::listText() const
{
    kitchen::ShoppingList kept;
    kept.leftOut = m_list.leftOut;
    for (const kitchen::ShoppingLine& line : m_list.lines) {
        const std::string id = LineIdentity(line);
        if (m_removed.count(id) == 0 && m_ticked.count(id) == 0)
            kept.lines.push_back(line);
    }
    return kitchen::ShoppingText(kept);
}

void frmShopping::print()
{
    const std::vector<std::string> lines = listText();
    PrintDocument(m_ctx, this, QStringLiteral("Shopping list"),
                  [&lines](TextPrinter& p) { PrintShoppingList(p, lines); });
}

void frmShopping::save()
{
    const QString file =
        m_ctx.desktop().saveFile(this, QStringLiteral("Save shopping list"), DialogFilter(kShoppingTextFilter),
                                 QStringLiteral("txt"), QStringLiteral("shopping.txt"));
    if (file.isEmpty())
        return;
    const fs::path target = fs::path(file.toStdString());
    // The scratch name is the target's with ".new" added, so "shopping.txt" gives
    // "shopping.txt.new"; both are passed to WriteFileAtomic.
    fs::path scratch = target;
    scratch += ".new";
    if (auto written = WriteFileAtomic(target, JoinCrLf(listText()), scratch); !written)
        ShowError(m_ctx, this, written.error());
}

void frmShopping::closeWindow()
{
    // Inside the MDI area the frame around this widget is closed; otherwise the widget itself.
    if (QMdiSubWindow* frame = FrameOf(this))
        frame->close();
    else
        close();
}

bool frmShopping::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lines && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The mask lets Delete from the keypad count as well; any other modifier leaves the key to
        // the list. Returning true keeps the list from handling the key as well.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == 0) {
            removeLine();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pottiva
