/*
 * A fixed-size sub-window that builds a meal from the ingredients of the nutrition table and shows
 * its totals. The left list holds the table's names, and each item carries the table's raw bytes
 * under kNameRole. Choosing an item moves focus to the amount box. Add parses the grams into
 * m_meal, appends matching rows to the names and amounts lists, and counts every total again from
 * the table. The two right lists stay row for row with m_meal's entries. An event filter on the
 * amount box and the ingredient list routes Enter, paging and letter keys, and judges typed
 * characters. A short single-shot timer empties the box afterwards.
 */
#include "nutrition/cal.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "app/controls.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "app/sortorder.h"
#include "app/twips.h"
#include "app/windowkeys.h"

namespace pottiva {

namespace {

// Each ingredient of the list keeps its name as the table holds it.
constexpr int kNameRole = Qt::UserRole;

// Sizes and positions are in twips; Px and PxRect turn them into pixels.
constexpr int kCalcWidth = 9960;
constexpr int kCalcHeight = 4740;
constexpr int kTotalsLeft = 6630;
constexpr int kTotalsTop = 480;
// Row i of the totals sits at 480 + 330 * i twips, so with ten values the last row is at 3450.
constexpr int kTotalsRow = 330;

// The raw bytes come back unchanged, so the meal gets the name exactly as the table spells it, not
// the display text converted back.
std::string NameOf(const QListWidgetItem* item)
{
    const QByteArray bytes = item->data(kNameRole).toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

cal::cal(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("The (kcal)culator"));
    setFixedSize(Px(kCalcWidth), Px(kCalcHeight));
    setProperty("centerAbove", 400);
    buildControls();
    OnActivation(this);
    // Runs before the table is read, so the totals show their zero texts even when loading fails.
    showEmptyTotals();
    loadNames();
    m_ingredients->setFocus();
}

void cal::buildControls()
{
    m_ingredients = new QListWidget(this);
    m_ingredients->setObjectName(QStringLiteral("List1"));
    m_ingredients->setAccessibleName(QStringLiteral("Ingredients"));
    m_ingredients->setGeometry(PxRect(120, 120, 3135, 3510));
    m_ingredients->installEventFilter(this);
    // Each click starts a fresh amount for the chosen ingredient.
    auto choose = [this] {
        m_amount->clear();
        m_amount->setFocus();
    };
    connect(m_ingredients, &QListWidget::itemClicked, this, choose);

    auto* amountLabel = new QLabel(QStringLiteral("Specific mass (gram):"), this);
    amountLabel->setObjectName(QStringLiteral("Label2"));
    amountLabel->setGeometry(PxRect(120, 3810, 1755, 255));
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("Text1"));
    m_amount->setGeometry(PxRect(1920, 3780, 615, 315));
    m_amount->setMaxLength(kAmountMaxLength);
    m_amount->installEventFilter(this);
    amountLabel->setBuddy(m_amount);
    m_add = PlacedButton(this, "Command1", QStringLiteral("Add"), 2640, 3750, 615);
    m_add->setDefault(true);

    m_names = new QListWidget(this);
    m_names->setObjectName(QStringLiteral("List2"));
    m_names->setAccessibleName(QStringLiteral("Ingredients of the meal"));
    m_names->setGeometry(PxRect(3420, 120, 2175, 3510));
    m_amounts = new QListWidget(this);
    m_amounts->setObjectName(QStringLiteral("List3"));
    m_amounts->setAccessibleName(QStringLiteral("Grams of each"));
    m_amounts->setGeometry(PxRect(5595, 120, 855, 3510));
    // Either list selects the same entry in the other.
    auto follow = [this](QListWidget* other) {
        // Setting the other list's row fires that list's own signal back; m_syncing makes that
        // echo return at once.
        return [this, other](int row) {
            if (m_syncing)
                return;
            m_syncing = true;
            other->setCurrentRow(row);
            m_syncing = false;
        };
    };
    connect(m_names, &QListWidget::currentRowChanged, this, follow(m_amounts));
    connect(m_amounts, &QListWidget::currentRowChanged, this, follow(m_names));
    m_delete = PlacedButton(this, "Command2", QStringLiteral("Delete"), 3420, 3750, 1455);
    m_clear = PlacedButton(this, "Command3", QStringLiteral("Clear"), 4995, 3750, 1455);

    auto* heading = new QLabel(QStringLiteral("Total values"), this);
    heading->setObjectName(QStringLiteral("Label5"));
    heading->setGeometry(PxRect(kTotalsLeft, 120, 3210, 255));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    for (std::size_t i = 0; i < kNutritionValueCount; ++i) {
        const int top = kTotalsTop + static_cast<int>(i) * kTotalsRow;
        auto* label = new QLabel(FromFile(kTotalLabels[i]), this);
        label->setObjectName(QStringLiteral("Label4(%1)").arg(i));
        label->setGeometry(PxRect(kTotalsLeft, top, 1590, 255));
        auto* total = new QLabel(this);
        // Value i gets the name Label(6 + i), so the first value is Label6.
        total->setObjectName(QStringLiteral("Label%1").arg(6 + i));
        total->setGeometry(PxRect(kTotalsLeft + 1650, top - 15, 1560, 285));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setFrameShape(QFrame::Panel);
        total->setFrameShadow(QFrame::Sunken);
        total->setAutoFillBackground(true);
        QPalette grey = total->palette();
        grey.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
        total->setPalette(grey);
        total->setTextFormat(Qt::PlainText);
        label->setBuddy(total);
        m_totals[i] = total;
    }

    m_help = PlacedButton(this, "Command6", QStringLiteral("Help"), kTotalsLeft, 4200, 1515);
    m_close = PlacedButton(this, "Command5", QStringLiteral("Close"), kTotalsLeft + 1695, 4200, 1515);
    m_count = PlacedButton(this, "Command4", QStringLiteral("R\u00e4kna!"), 3420, 4200, 1455);
    // Hidden, yet still connected to recalculate below.
    m_count->hide();

    m_clearAmount = new QTimer(this);
    m_clearAmount->setObjectName(QStringLiteral("Timer1"));
    // Single-shot after 100 ms; starting it again while it is pending pushes the clear back.
    m_clearAmount->setInterval(100);
    m_clearAmount->setSingleShot(true);
    connect(m_clearAmount, &QTimer::timeout, m_amount, &QLineEdit::clear);

    connect(m_add, &QPushButton::clicked, this, &cal::add);
    connect(m_delete, &QPushButton::clicked, this, &cal::remove);
    connect(m_clear, &QPushButton::clicked, this, &cal::clear);
    connect(m_count, &QPushButton::clicked, this, &cal::recalculate);
    connect(m_help, &QPushButton::clicked, this, [this] { m_ctx.openHelp(QStringLiteral("kcal.html")); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    UseDialogKeys(this, m_close);

    setTabOrder(m_ingredients, m_amount);
    setTabOrder(m_amount, m_add);
    setTabOrder(m_add, m_names);
    setTabOrder(m_names, m_amounts);
    setTabOrder(m_amounts, m_delete);
    setTabOrder(m_delete, m_clear);
    setTabOrder(m_clear, m_help);
    setTabOrder(m_help, m_close);
}

void cal::loadNames()
{
    auto table = ReadNutritionTable(m_ctx.folder());
    if (!table) {
        // On failure the error is shown once the window appears, and the list stays empty while
        // the calculator still opens.
        ReportWhenShown(m_ctx, this, FromMessage(table.error().message), QStringLiteral("Error"), false);
        return;
    }
    for (const std::string& name : NutritionNames(*table)) {
        auto* item = new QListWidgetItem(FromFile(name));
        item->setData(kNameRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
        // Placed by InsertSorted, so the list is never sorted as a whole.
        InsertSorted(m_ingredients, item);
    }
}

void cal::showEmptyTotals()
{
    for (std::size_t i = 0; i < kNutritionValueCount; ++i)
        m_totals[i]->setText(FromFile(EmptyTotalText(i)));
}

void cal::selectEntry(int row)
{
    m_names->setCurrentRow(row);
}

void cal::add()
{
    const auto chosen = m_ingredients->selectedItems();
    // Beeps, and parses nothing, when no ingredient is chosen or no amount is typed.
    if (chosen.isEmpty() || m_amount->text().isEmpty()) {
        m_ctx.desktop().beep();
        return;
    }
    // Whatever was typed meanwhile goes too.
    m_clearAmount->start();
    const QString typed = m_amount->text();
    auto amount = ToFile(typed);
    if (!amount) {
        ShowError(m_ctx, this, amount.error(), FromFile(kDigitsOnlyTitle));
        return;
    }
    const std::string name = NameOf(chosen.first());
    // Meal::add parses the amount; when it refuses, no row is added, so the lists stay aligned
    // with the meal.
    if (auto added = m_meal.add(name, *amount); !added) {
        ShowError(m_ctx, this, added.error(), FromFile(kDigitsOnlyTitle));
        return;
    }
    m_names->addItem(FromFile(name));
    // The list shows the text as typed, while the meal holds the converted bytes.
    m_amounts->addItem(typed);
    m_amount->clear();
    // Selecting in the names list makes the amounts list follow through the connections made in
    // buildControls.
    selectEntry(m_names->count() - 1);
    recalculate();
}

void cal::remove()
{
    const auto selected = m_names->selectedItems();
    // With nothing selected, nothing is removed, but the totals are still counted again.
    if (!selected.isEmpty()) {
        const int row = m_names->row(selected.first());
        // One row index serves the meal and both lists, which works only because add and clear
        // keep all three aligned.
        m_meal.remove(static_cast<std::size_t>(row));
        delete m_names->takeItem(row);
        delete m_amounts->takeItem(row);
    }
    recalculate();
}

void cal::clear()
{
    // The totals are reset straight to their zero texts instead of being counted from an empty
    // meal.
    showEmptyTotals();
    m_names->clear();
    m_amounts->clear();
    m_meal.clear();
}

void cal::recalculate()
{
    // Reads the table from the program folder on every count, so each count uses the file as it is
    // then.
    auto count = CountMeal(m_ctx.folder(), m_meal.entries());
    if (!count) {
        // Without the table nothing can be counted: no figure is better
        // than a wrong one.
        showEmptyTotals();
        ShowError(m_ctx, this, count.error());
        return;
    }
    const auto texts = TotalTexts(count->totals);
    for (std::size_t i = 0; i < kNutritionValueCount; ++i)
        m_totals[i]->setText(FromFile(texts[i]));
    // The count walks the meal entry by entry and leaves the last selected.
    if (m_names->count() > 0)
        selectEntry(m_names->count() - 1);
    // Entries whose names the table lacks are left out of the totals but stay in the lists and the
    // meal.
    if (!count->missing.empty()) {
        m_ctx.desktop().message(this, FromMessage(MissingEntriesMessage(m_meal.entries(), count->missing)),
                                QStringLiteral("Error"), Desktop::Icon::Exclamation, true);
    }
}

void cal::judgeAmountText(const QString& text)
{
    // Keys that type no character (Backspace, the arrows) are not judged.
    if (text.isEmpty() || text.front().category() == QChar::Other_Control)
        return;
    // Only the first character is checked for the control category; the whole text is judged here.
    if (!IsRefusedAmountText(text.toUtf8().toStdString()))
        return;
    m_ctx.desktop().message(this, FromFile(kDigitsOnlyMessage), FromFile(kDigitsOnlyTitle), Desktop::Icon::None, true);
    // Started once the message is answered, so the box is emptied after
    // the refused character has gone in.
    m_clearAmount->start();
}

bool cal::passToIngredients(const QKeyEvent* key)
{
    // Ctrl, Alt or any modifier other than Shift and the keypad leaves the key to the box.
    if ((key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != 0)
        return false;
    // The box has no use for the paging keys, nor, while it is empty, for
    // Home, End and letters: with them the next ingredient is found from
    // the keyboard after an amount was added, as in the list itself.
    const int k = key->key();
    const bool paging = k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Up || k == Qt::Key_Down;
    const bool letter = !key->text().isEmpty() && key->text().front().isLetter();
    const bool emptyBox = m_amount->text().isEmpty() && (k == Qt::Key_Home || k == Qt::Key_End || letter);
    if (!paging && !emptyBox)
        return false;
    // One press both moves the focus and acts: a copy of the key is sent to the list, so a letter
    // jumps through the list there.
    m_ingredients->setFocus(Qt::OtherFocusReason);
    QKeyEvent again(QEvent::KeyPress, k, key->modifiers(), key->text(), key->isAutoRepeat());
    QCoreApplication::sendEvent(m_ingredients, &again);
    return true;
}

bool cal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_amount) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Enter adds straight from the box and is consumed, so the box itself never receives
            // it.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                add();
                return true;
            }
            if (passToIngredients(key))
                return true;
            // Judged before the box takes the key: the character still goes in.
            judgeAmountText(key->text());
        } else if (event->type() == QEvent::InputMethod) {
            // Text committed by an input method is judged the same way as typed keys.
            judgeAmountText(static_cast<QInputMethodEvent*>(event)->commitString());
        }
    } else if (watched == m_ingredients && event->type() == QEvent::KeyPress) {
        // Enter on an ingredient is the click of the keyboard: on to its amount.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Without a selected ingredient, Enter goes on to the list as usual.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !m_ingredients->selectedItems().isEmpty()) {
            m_amount->clear();
            m_amount->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pottiva
