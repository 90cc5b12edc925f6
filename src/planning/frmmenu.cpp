/*
 * Builds and runs the weekly menu window: a white overview of seven days in rows of three, each
 * with a clickable name, a "+" that is hidden until the day has several candidates, and a dish
 * label, beside a frame where the meal kind and ingredients are chosen. Selecting a day retitles
 * the frame, and search reads the day back from that title, composes from the window's cookbook
 * and stores the result in m_days, after which showDay redraws that day's labels. A ChangeWatch on
 * the cookbook lets lookAtBook drop candidates and suggestions the cookbook no longer holds; it
 * runs before a search, before opening a dish, before a shopping list and when the user comes back
 * to the window. The candidate pop-up and its handlers share m_open, the day it was opened for.
 */
#include "planning/frmmenu.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <map>
#include <set>

#include "app/checklist.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "app/sortorder.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "data/recipebook.h"
#include "data/sidefiles.h"
#include "planning/printing.h"
#include "planning/printouts.h"

namespace pottiva {

namespace {

// An option that takes a click anywhere in its box, not only on its
// caption, which at the program's font leaves much of the box empty.
class WholeOption final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // Qt asks this whether a press toggles the button; answering with the whole rectangle replaces
    // the default area of indicator and caption.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A label that acts when it is clicked, or when it has the focus and Enter
// or Space is pressed, so the week overview works from the keyboard too.
class ClickLabel final : public QLabel {
public:
    // With anyButton a release of any mouse button acts, otherwise only the left one. Plain text
    // keeps markup-like characters in a dish name literal, and strong focus lets both Tab and a
    // click give the label the focus that keyPressEvent and the focus frame rely on.
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> act, bool anyButton = false)
        : QLabel(text, parent), m_act(std::move(act)), m_anyButton(anyButton)
    {
        setTextFormat(Qt::PlainText);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // Accepting the press keeps it from going on to the parent, so the release that follows comes
    // back to this label.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Acting only when released inside the label lets a press dragged off it be cancelled, as
        // on a button.
        if ((m_anyButton || event->button() == Qt::LeftButton) && rect().contains(event->position().toPoint())) {
            m_act();
            return;
        }
        QLabel::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        // Keypad Enter carries the keypad modifier, so that bit is masked out; any other modifier,
        // as in Shift+Space, passes the key on to the base label.
        if ((event->modifiers() & ~Qt::KeypadModifier) == 0
            && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            m_act();
            return;
        }
        QLabel::keyPressEvent(event);
    }
    // QLabel draws no focus indication of its own, so the style's focus frame is drawn over the
    // text while the label has the focus.
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }

private:
    std::function<void()> m_act;
    bool m_anyButton;
};

// Changes one colour role on this widget only, keeping the rest of its palette.
void SetColor(QWidget* w, QPalette::ColorRole role, const QColor& color)
{
    QPalette pal = w->palette();
    pal.setColor(role, color);
    w->setPalette(pal);
}

// Column and row of a day in the overview's rows of three.
constexpr int kColumnLeft = 120;
// These are twips, as PxRect and Px take them.
constexpr int kColumnWidth = 1860;
constexpr int kRowTop = 120;
constexpr int kRowHeight = 1400;

}  // namespace

// m_file is a copy of the current file taken here, so the window keeps composing from the same
// cookbook whatever the state later names. The controls must exist before selectDay and
// loadIngredients, which use the labels and the ingredient list.
frmMenu::frmMenu(AppContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_file(context.state().currentFile)
{
    setWindowTitle(QStringLiteral("Compose a menu for the week"));
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("centerAbove", 400);
    m_watch = ChangeWatch(FileIn(m_ctx.folder(), m_file));
    buildControls();
    OnActivation(this);
    // Back at the window after the cookbook changed elsewhere: the days keep
    // only the dishes that the cookbook still holds.
    OnReturn(this, [this] { lookAtBook(); });
    selectDay(0);
    loadIngredients();
    m_casual->setFocus();
}

void frmMenu::buildControls()
{
    // Mouse tracking makes moves without a held button reach the event filter, which closes the
    // candidate pop-up once the pointer leaves it.
    m_week = new QWidget(this);
    m_week->setObjectName(QStringLiteral("Picture1"));
    m_week->setAutoFillBackground(true);
    SetColor(m_week, QPalette::Window, Qt::white);
    m_week->setGeometry(PxRect(120, 120, 5775, 4335));
    m_week->setMouseTracking(true);
    m_week->installEventFilter(this);

    // Behind the selected day's name.
    m_highlight = new QWidget(m_week);
    // A child of the overview placed behind the selected name; selectDay sizes and moves it.
    m_highlight->setObjectName(QStringLiteral("ram"));
    m_highlight->setAutoFillBackground(true);
    SetColor(m_highlight, QPalette::Window, QColor(255, 255, 128));

    QFont dayFont = font();
    dayFont.setBold(true);
    dayFont.setItalic(true);
    for (std::size_t d = 0; d < kDayNames.size(); ++d) {
        // Day d sits in column d % 3 and row d / 3: Sunday, d = 6, is column 0, row 2, so left =
        // 120 and top = 120 + 2 × 1400 = 2920.
        const int left = kColumnLeft + static_cast<int>(d % 3) * kColumnWidth;
        const int top = kRowTop + static_cast<int>(d / 3) * kRowHeight;
        const QString day = QString::fromLatin1(kDayNames[d].data(), static_cast<qsizetype>(kDayNames[d].size()));

        // d is captured by value, so each label acts on its own day.
        auto* name = new ClickLabel(day, m_week, [this, d] { selectDay(d); });
        name->setObjectName(QStringLiteral("klick(%1)").arg(d));
        name->setFont(dayFont);
        SetColor(name, QPalette::WindowText, Qt::blue);
        // The name and the dish start 240 twips in, leaving the column's left edge to the "+",
        // which is 225 wide.
        name->move(Px(left + 240), Px(top));
        name->adjustSize();
        m_names[d] = name;

        auto* plus = new ClickLabel(QStringLiteral("+"), m_week, [this, d] { openCandidates(d); });
        plus->setObjectName(QStringLiteral("plus(%1)").arg(d));
        plus->setToolTip(QStringLiteral("See possible recipes"));
        plus->setAccessibleName(QStringLiteral("See possible recipes"));
        plus->setAlignment(Qt::AlignCenter);
        plus->setGeometry(PxRect(left, top + 360, 225, 285));
        plus->hide();
        m_plus[d] = plus;

        auto open = [this, d] { openSuggestion(d); };
        // Any mouse button opens the day's dish.
        auto* dish = new ClickLabel(QString(), m_week, open, true);
        dish->setObjectName(QStringLiteral("dagens(%1)").arg(d + 1));
        dish->setWordWrap(true);
        dish->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        dish->setGeometry(PxRect(left + 240, top + 360, 1560, 735));
        m_dishes[d] = dish;
        // Gives the label the day's "(Nothing yet)" and keeps the "+" hidden, as a new day has no
        // candidates.
        showDay(d);
    }
    // Later children are stacked above earlier ones; lowering the highlight again keeps it beneath
    // every day label.
    m_highlight->lower();

    // A child of the overview so that openCandidates can move it onto a day's "+" in the same
    // coordinates; hidden until then.
    m_candidateList = new QListWidget(m_week);
    m_candidateList->setObjectName(QStringLiteral("List3"));
    m_candidateList->setAccessibleName(QStringLiteral("Possible recipes"));
    m_candidateList->setGeometry(PxRect(0, 0, 2400, 1455));
    m_candidateList->hide();
    m_candidateList->installEventFilter(this);
    // A single click chooses an entry.
    connect(m_candidateList, &QListWidget::itemClicked, this, &frmMenu::chooseCandidate);

    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setGeometry(PxRect(6015, 60, 3705, 4395));
    // Only the caption is dark blue, bold and italic; the controls inside
    // keep the window's look, set explicitly so they do not inherit it.
    QFont plain = font();
    plain.setBold(false);
    plain.setItalic(false);
    // The window's text colour, read before the frame's own colours are set, is the colour the
    // frame's controls are given back below.
    const QColor text = palette().color(QPalette::WindowText);
    m_frame->setFont(dayFont);
    SetColor(m_frame, QPalette::WindowText, QColor(0, 0, 128));

    auto* ask = new QLabel(QStringLiteral("Please choose what you'd like to eat this evening:"), m_frame);
    ask->setObjectName(QStringLiteral("Label2"));
    ask->setWordWrap(true);
    ask->setGeometry(PxRect(120, 300, 3465, 435));
    auto option = [this](const char* name, const QString& caption, int top) {
        auto* b = new WholeOption(caption, m_frame);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(PxRect(240, top, 3225, 255));
        return b;
    };
    m_light = option("Option1", QStringLiteral("Something light"), 780);
    m_casual = option("Option2", QStringLiteral("Something casual"), 1050);
    m_special = option("Option3", QStringLiteral("Something special"), 1320);
    m_casual->setChecked(true);
    auto* contain = new QLabel(QStringLiteral("Dish must contain the following ingredient(s):"), m_frame);
    contain->setObjectName(QStringLiteral("Label1"));
    contain->setWordWrap(true);
    contain->setGeometry(PxRect(120, 1680, 3465, 435));
    m_ingredientList = new QListWidget(m_frame);
    SpeakRowsAsCheckBoxes(m_ingredientList);
    m_ingredientList->setObjectName(QStringLiteral("List1"));
    m_ingredientList->setGeometry(PxRect(120, 2160, 3465, 1635));
    contain->setBuddy(m_ingredientList);
    m_search = new QPushButton(QStringLiteral("Search"), m_frame);
    m_search->setObjectName(QStringLiteral("Command5"));
    m_search->setGeometry(PxRect(2370, 3900, 1215, 375));
    m_search->setDefault(true);
    connect(m_search, &QPushButton::clicked, this, &frmMenu::search);
    // This reaches only the frame's children that already exist, so a control added to the frame
    // after this loop would take the caption's bold, italic dark blue.
    for (QWidget* w : m_frame->findChildren<QWidget*>()) {
        w->setFont(plain);
        SetColor(w, QPalette::WindowText, text);
    }

    auto button = [this](const char* name, const QString& caption, int left, int width) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(PxRect(left, 4575, width, 375));
        return b;
    };
    m_help = button("Command6", QStringLiteral("Help"), 120, 1215);
    m_print = button("Command1", QStringLiteral("Print report"), 6015, 1815);
    // In the gap between "Help" and "Print report".
    m_shopping = button("Command3", QStringLiteral("Shopping list"), 4080, 1815);
    m_close = button("Command2", QStringLiteral("Close"), 8505, 1215);
    connect(m_help, &QPushButton::clicked, this, [this] { m_ctx.openHelp(QStringLiteral("menu.html")); });
    connect(m_print, &QPushButton::clicked, this, &frmMenu::printReport);
    connect(m_shopping, &QPushButton::clicked, this, &frmMenu::openShoppingList);
    // Inside a sub-window frame it is the frame that has to close; a free-standing window closes
    // itself.
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (QMdiSubWindow* frame = FrameOf(this))
            frame->close();
        else
            close();
    });
    UseDialogKeys(this, m_help);
    setFixedSize(Px(9840), Px(5070));

    // The overview day by day, then the day frame, then the buttons.
    QWidget* previous = nullptr;
    // Each call puts the widget after the previous one in the tab order, so the order of calls
    // below is the tab order; hidden "+" labels are passed over because they cannot take focus.
    auto chain = [&previous](QWidget* w) {
        if (previous != nullptr)
            setTabOrder(previous, w);
        previous = w;
    };
    for (std::size_t d = 0; d < kDayNames.size(); ++d) {
        chain(m_names[d]);
        chain(m_plus[d]);
        chain(m_dishes[d]);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_light, m_casual, m_special, m_ingredientList, m_search, m_print,
                                                      m_shopping, m_help, m_close})
        chain(w);
}

void frmMenu::loadIngredients()
{
    auto words = ReadVocabulary(m_ctx.folder());
    if (!words) {
        // The menu still works without ingredients to tick.
        ReportWhenShown(m_ctx, this, FromMessage(words.error().message), QStringLiteral("Error"), false);
        return;
    }
    m_ingredients = std::move(*words);
    for (std::size_t i = 0; i < m_ingredients.size(); ++i) {
        auto* item = new QListWidgetItem(FromFile(m_ingredients[i]));
        // InsertSorted places rows in sorted order, so the row no longer matches the index into
        // m_ingredients; the index stored here is what search reads back.
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        InsertSorted(m_ingredientList, item);
    }
    // An empty vocabulary leaves no row to make current.
    if (m_ingredientList->count() > 0)
        m_ingredientList->setCurrentRow(0);
}

// Every day starts with no ingredient ticked, while the meal kind options keep their state. The
// frame's title becomes the day name, which search reads back.
void frmMenu::selectDay(std::size_t day)
{
    m_selected = day;
    const QRect name = m_names[day]->geometry();
    m_highlight->setGeometry(name.x() - Px(60), name.y() - Px(20), name.width() + Px(100), name.height() + Px(50));
    for (int i = 0; i < m_ingredientList->count(); ++i)
        m_ingredientList->item(i)->setCheckState(Qt::Unchecked);
    m_frame->setTitle(m_names[day]->text());
}

void frmMenu::search()
{
    // The day comes from the frame's title, not from m_selected. A title that cannot be converted
    // to cookbook bytes, or that is no day name, ends the search without a word.
    const auto bytes = ToFile(m_frame->title());
    const auto day = bytes ? DayIndex(*bytes) : std::nullopt;
    if (!day)
        return;
    MenuWish wish;
    wish.meal = m_light->isChecked() ? MealKind::Light : m_special->isChecked() ? MealKind::Special : MealKind::Casual;
    for (int i = 0; i < m_ingredientList->count(); ++i) {
        const QListWidgetItem* item = m_ingredientList->item(i);
        if (item->checkState() == Qt::Checked)
            wish.ingredients.push_back(m_ingredients[item->data(Qt::UserRole).toULongLong()]);
    }
    // Brings every day's dishes in line with the cookbook as it is now before this day's are
    // replaced.
    lookAtBook();
    // A draw set with useDraw is used for every search; otherwise each search takes a fresh
    // generator seeded from the time of day.
    auto composed = Compose(m_ctx.folder(), m_file, wish, m_draw ? m_draw : TimeOfDayDraw());
    if (!composed) {
        ShowError(m_ctx, this, composed.error());
        return;
    }
    m_days[*day] = {std::move(composed->candidates), std::move(composed->occurrences), std::move(composed->suggestion),
                    composed->suggestionOccurrence};
    // An open pop-up on this day would still list the old candidates.
    if (m_candidateList->isVisible() && m_open == *day)
        closeCandidates();
    showDay(*day);
}

void frmMenu::showDay(std::size_t day)
{
    m_dishes[day]->setText(FromFile(m_days[day].suggestion));
    // Two or more candidates show the "+": with one, that one is already the suggestion.
    m_plus[day]->setVisible(m_days[day].candidates.size() > 1);
}

void frmMenu::openCandidates(std::size_t day)
{
    // chooseCandidate and closeCandidates act on the day recorded here.
    m_open = day;
    m_candidateList->clear();
    const Day& d = m_days[day];
    QListWidgetItem* current = nullptr;
    for (std::size_t i = 0; i < d.candidates.size(); ++i) {
        auto* item = new QListWidgetItem(FromFile(d.candidates[i]));
        // The stored position into d.candidates survives the sorted insertion. The entry made
        // current must match both name and occurrence, so of two records with one name only the
        // suggested one is picked.
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
        InsertSorted(m_candidateList, item);
        if (current == nullptr && d.candidates[i] == d.suggestion && d.occurrences[i] == d.suggestionOccurrence)
            current = item;
    }
    m_candidateList->move(m_plus[day]->pos());
    // No entry is current when the suggestion is not among the candidates, as with a placeholder.
    m_candidateList->setCurrentItem(current);
    m_candidateList->show();
    m_candidateList->raise();
    m_candidateList->setFocus();
}

void frmMenu::chooseCandidate(QListWidgetItem* item)
{
    // A click that arrives after the list was hidden is ignored, and the bounds check leaves the
    // suggestion as it is if the index lies past the day's candidates.
    if (item == nullptr || !m_candidateList->isVisible())
        return;
    Day& d = m_days[m_open];
    const auto index = item->data(Qt::UserRole).toULongLong();
    if (index < d.candidates.size()) {
        d.suggestion = d.candidates[index];
        d.suggestionOccurrence = d.occurrences[index];
    }
    closeCandidates();
    showDay(m_open);
    // The focus moves to the dish, where Enter opens it.
    m_dishes[m_open]->setFocus();
}

void frmMenu::closeCandidates()
{
    // The focus goes back to the "+" only when the list had it and the "+" is still shown.
    const bool hadFocus = m_candidateList->hasFocus();
    m_candidateList->hide();
    if (hadFocus && m_plus[m_open]->isVisible())
        m_plus[m_open]->setFocus();
}

// Returns false, changing nothing, when the watch reports no change; true after the days were
// brought in line. If the names cannot be read, held stays empty and every candidate and composed
// suggestion goes. Example: with one "Soup" left of two, occurrence 0 is kept and occurrence 1 is
// dropped.
bool frmMenu::lookAtBook()
{
    if (!m_watch.changed())
        return false;
    // How many records of each name the cookbook holds now.
    std::map<std::string, std::size_t> held;
    if (auto names = ReadRecipeNames(m_ctx.folder(), m_file)) {
        for (const std::string& n : *names)
            ++held[n];
    }
    const auto holds = [&held](const std::string& name, std::size_t occurrence) {
        const auto it = held.find(name);
        return it != held.end() && occurrence < it->second;
    };
    if (m_candidateList->isVisible())
        closeCandidates();
    for (std::size_t d = 0; d < m_days.size(); ++d) {
        Day& day = m_days[d];
        // Walking backwards keeps the indices not yet visited valid; both vectors lose the same
        // index so they stay parallel.
        for (std::size_t i = day.candidates.size(); i-- > 0;) {
            if (!holds(day.candidates[i], day.occurrences[i])) {
                day.candidates.erase(day.candidates.begin() + static_cast<std::ptrdiff_t>(i));
                day.occurrences.erase(day.occurrences.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // A dish that has gone gives its day the first candidate left.
        const bool composed = !day.suggestion.empty() && day.suggestion.front() != '(';
        if (composed && !holds(day.suggestion, day.suggestionOccurrence)) {
            day.suggestion = day.candidates.empty() ? std::string(kNoSuggestion) : day.candidates.front();
            day.suggestionOccurrence = day.candidates.empty() ? 0 : day.occurrences.front();
        }
        showDay(d);
    }
    return true;
}

void frmMenu::openSuggestion(std::size_t day)
{
    const RecipeRef dish = this->dish(day);
    // Placeholders open nothing.
    if (dish.name.empty() || dish.name.front() == '(')
        return;
    // When the cookbook changed and the day's dish is no longer the one clicked, the user is told
    // it has gone instead of being shown its replacement.
    if (lookAtBook() && this->dish(day) != dish) {
        ReportRecipeGone(m_ctx, this, dish.name, m_file);
        return;
    }
    // The recipe to show is put in the shared state before the recipe window is opened.
    m_ctx.state().recipeToShow = dish;
    m_ctx.open(window::Visa);
}

void frmMenu::printReport()
{
    // Placeholders are printed as the day labels show them.
    std::array<std::string, 7> dishes;
    for (std::size_t d = 0; d < dishes.size(); ++d)
        dishes[d] = m_days[d].suggestion;
    const std::string url = m_ctx.state().settings.homePageUrl;
    PrintDocument(m_ctx, this, QStringLiteral("Menu for the week"),
                  [&dishes, &url](TextPrinter& p) { PrintMenuReport(p, dishes, url); });
}

void frmMenu::openShoppingList()
{
    // The dishes as the cookbook holds them now: one that has gone gives its
    // day the next of its candidates, as opening it would.
    lookAtBook();
    std::vector<RecipeRef> dishes;
    for (std::size_t d = 0; d < m_days.size(); ++d) {
        const RecipeRef dish = this->dish(d);
        // Days that only show a placeholder add nothing to the list.
        if (!dish.name.empty() && dish.name.front() != '(')
            dishes.push_back(dish);
    }
    AppState& s = m_ctx.state();
    s.shoppingRecipes = std::move(dishes);
    s.shoppingServings = 0;
    s.shoppingAdds = false;
    m_ctx.open(window::frmShopping);
}

bool frmMenu::eventFilter(QObject* watched, QEvent* event)
{
    // A move the overview receives at a point outside the pop-up closes it.
    if (watched == m_week && event->type() == QEvent::MouseMove && m_candidateList->isVisible()) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!m_candidateList->geometry().contains(at))
            closeCandidates();
    } else if (watched == m_candidateList && event->type() == QEvent::KeyPress) {
        // Enter takes the entry and Esc closes the list; neither goes on to
        // the window's "Search" or "Help".
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseCandidate(m_candidateList->currentItem());
            return true;
        }
        if (key == Qt::Key_Escape) {
            closeCandidates();
            return true;
        }
    }
    // Every other event goes on as usual.
    return QWidget::eventFilter(watched, event);
}

}  // namespace pottiva
