/*
 * Collects a new drink in a window without a close button and appends it to the drink file. The
 * constructor installs the window as event filter on its three text boxes. eventFilter records in
 * the shared state which box last took focus. insertBox, showInsertRow and insertSpecial read that
 * target to decide where a special character goes. save turns the boxes into a Drink, appends it,
 * and asks an open drink list to reload before the window closes.
 */
#include "drinks/nydrink.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/editorkit.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "app/typedwork.h"
#include "app/windowkeys.h"
#include "drinks/drinkar.h"
#include "drinks/drinkfile.h"
#include "drinks/drinkkit.h"

namespace pottiva {

namespace {

// The outer heights count a caption and borders of this size.
constexpr int kCaptionTwips = 405;
constexpr int kNewDrinkWidth = 6600;
// Top, in twips, of the special character row, which sits below the buttons.
constexpr int kInsertRowTop = 3570;

}  // namespace

nydrink::nydrink(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    // No control box: the window closes through "Save" and "Cancel" only.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Add drink"));
    setProperty("centerAbove", 400);

    QLabel* nameLabel = edit::Caption(this, QStringLiteral("Name:"), 120, 120, 3960);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text1"));
    m_name->setGeometry(PxRect(120, 360, 3960, 315));
    nameLabel->setBuddy(m_name);

    QLabel* ingredientsLabel = edit::Caption(this, QStringLiteral("Ingredients:"), 120, 720, 3960);
    m_ingredients = new QPlainTextEdit(this);
    m_ingredients->setObjectName(QStringLiteral("Text2"));
    m_ingredients->setGeometry(PxRect(120, 960, 3960, 900));
    ingredientsLabel->setBuddy(m_ingredients);
    m_ingredients->setAccessibleName(QStringLiteral("Ingredients"));

    QLabel* methodLabel = edit::Caption(this, QStringLiteral("Mixing instructions:"), 120, 1920, 3960);
    m_method = new QPlainTextEdit(this);
    m_method->setObjectName(QStringLiteral("Text3"));
    m_method->setGeometry(PxRect(120, 2160, 3960, 765));
    methodLabel->setBuddy(m_method);
    m_method->setAccessibleName(QStringLiteral("Mixing instructions"));
    for (QPlainTextEdit* box : {m_ingredients, m_method}) {
        box->setTabChangesFocus(true);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

    QLabel* glassLabel = edit::Caption(this, QStringLiteral("Glass:"), 4320, 120, 2160);
    m_glass = new QComboBox(this);
    m_glass->setObjectName(QStringLiteral("Combo1"));
    m_glass->setGeometry(PxRect(4320, 360, 2160, 315));
    glassLabel->setBuddy(m_glass);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setGeometry(PxRect(4320, 720, 2160, 2205));
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setAccessibleName(QStringLiteral("Glass"));
    connect(m_glass, &QComboBox::currentIndexChanged, this, &nydrink::showGlass);

    m_save = edit::Button(this, "Command1", QStringLiteral("Save"), 120, 3030);
    m_cancel = edit::Button(this, "Command2", QStringLiteral("Cancel"), 1440, 3030);
    m_insert = edit::Button(this, "Command3", QStringLiteral("Insert..."), 2760, 3030);
    connect(m_save, &QPushButton::clicked, this, &nydrink::save);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_insert, &QPushButton::clicked, this, &nydrink::showInsertRow);

    // The row sits below the window's first height, so it is out of view until showInsertRow makes
    // the window taller.
    m_special = edit::SpecialCharacterRow(this, "Label5", kInsertRowTop, 375, [this](QChar c) { insertSpecial(c); });

    // Opening: the row hidden, the name box as the target, the glasses with
    // "(Unknown)" chosen.
    setFixedSize(Px(kNewDrinkWidth), Px(kHeight - kCaptionTwips));
    for (QWidget* box : std::initializer_list<QWidget*>{m_name, m_ingredients, m_method})
        box->installEventFilter(this);
    // With the name box as the target, insertBox returns null until an ingredients or method box
    // takes focus.
    m_ctx.state().insertTarget = InsertTarget::DrinkName;
    drinkkit::FillGlassList(m_glass);
    // FillGlassList left nothing chosen, so choosing row 0 fires showGlass, which shows row 0's
    // choice picture.
    m_glass->setCurrentIndex(0);

    OnActivation(this);
    UseDialogKeys(this, m_cancel);
    MarkUnchanged(this, m_save);
    m_name->setFocus();
}

void nydrink::showGlass(int index)
{
    if (index < 0 || index >= kGlassCount)
        return;
    m_picture->setPixmap(drinkkit::GlassPicture(m_ctx, kGlassTypes[static_cast<std::size_t>(index)].choicePicture));
    m_picture->setAccessibleDescription(m_glass->itemText(index));
}

void nydrink::setOuterHeight(int twips)
{
    // The height given counts the caption and borders, so the widget gets that much less. The MDI
    // frame is then resized to follow.
    setFixedHeight(Px(twips - kCaptionTwips));
    if (QMdiSubWindow* frame = FrameOf(this))
        frame->adjustSize();
}

QPlainTextEdit* nydrink::insertBox() const
{
    switch (m_ctx.state().insertTarget) {
    case InsertTarget::DrinkIngredients: return m_ingredients;
    case InsertTarget::DrinkMethod: return m_method;
    // The name box and any other target get no special characters.
    default: return nullptr;
    }
}

void nydrink::showInsertRow()
{
    QPlainTextEdit* box = insertBox();
    // `box` may be null here; the row is shown only when the check allows it.
    if (!edit::MayShowSpecialCharacterRow(m_ctx, this, box))
        return;
    setOuterHeight(kHeightWithInsertRow);
    box->setFocus();
}

void nydrink::insertSpecial(QChar c)
{
    QPlainTextEdit* box = insertBox();
    if (box == nullptr)
        return;
    // Focusing the box first also passes through eventFilter, which keeps the target on the same
    // box.
    box->setFocus();
    box->insertPlainText(QString(c));
}

bool nydrink::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        InsertTarget& target = m_ctx.state().insertTarget;
        if (watched == m_name)
            target = InsertTarget::DrinkName;
        else if (watched == m_ingredients)
            target = InsertTarget::DrinkIngredients;
        else if (watched == m_method)
            target = InsertTarget::DrinkMethod;
    }
    // Events are only watched and always passed on.
    return QWidget::eventFilter(watched, event);
}

void nydrink::save()
{
    Desktop& d = m_ctx.desktop();
    // Only a fully empty name is caught here, with its own message; FieldBytes then checks the
    // rest of the field.
    if (m_name->text().isEmpty()) {
        d.message(this, FromMessage(std::string(kNoDrinkNameMessage)), QStringLiteral("Fel"), Desktop::Icon::None,
                  true);
        return;
    }
    const auto refuse = [this](const Error& error) { ShowError(m_ctx, this, error); };

    // Nothing is written unless the whole record can be; the window keeps
    // what the user typed.
    Drink drink;
    auto name = edit::FieldBytes(m_name->text(), QStringLiteral("Name"));
    if (!name)
        return refuse(name.error());
    drink.name = std::move(*name);
    auto ingredients = edit::BlockLines(m_ingredients, QStringLiteral("Ingredients"));
    if (!ingredients)
        return refuse(ingredients.error());
    drink.ingredients = std::move(*ingredients);
    auto method = edit::BlockLines(m_method, QStringLiteral("Mixing instructions"));
    if (!method)
        return refuse(method.error());
    drink.method = std::move(*method);
    auto glass = edit::FieldBytes(m_glass->currentText(), QStringLiteral("Glass"));
    if (!glass)
        return refuse(glass.error());
    drink.glass = std::move(*glass);
    if (auto appended = AppendDrink(m_ctx.folder(), drink); !appended)
        return refuse(appended.error());

    // Only a drink list that is already open is reloaded, and it gets the full unfiltered list.
    if (auto* list = m_ctx.find<drinkar>())
        list->ListAllDrinks();
    close();
}

}  // namespace pottiva
