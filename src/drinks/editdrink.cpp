/*
 * Shows one drink's record in a fixed-size window and writes it back through EditDrink. The
 * constructor lays out the controls in twips and then calls load, which reads the record under the
 * name given at construction and fills the boxes and glass list. MarkUnchanged runs only after
 * load. showGlass follows the glass list's choice. save gathers the boxes into a Drink under the
 * unchanged name and closes the window only when the write succeeds.
 */
#include "drinks/editdrink.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/controls.h"
#include "app/editorkit.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "app/typedwork.h"
#include "app/windowkeys.h"
#include "drinks/drinkfile.h"
#include "drinks/drinkkit.h"

namespace pottiva {

namespace {

constexpr int kWidth = 6600;
constexpr int kHeight = 4830;
// What the glass picture shows until a glass is known.
constexpr std::string_view kDefaultPicture = "inget.bmp";

}  // namespace

editdrink::editdrink(AppContext& context, std::string name, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_name(std::move(name))
{
    setWindowTitle(QStringLiteral("Edit drink"));
    setProperty("centerAbove", 400);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setGeometry(PxRect(120, 120, kWidth - 240, 495));
    m_title->setFont(NamedFont("Times New Roman", 18, true, true));
    QPalette blue = m_title->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_title->setPalette(blue);

    QLabel* ingredientsLabel = edit::Caption(this, QStringLiteral("Ingredients:"), 120, 720, 3960);
    m_ingredients = new QPlainTextEdit(this);
    m_ingredients->setObjectName(QStringLiteral("Text1"));
    m_ingredients->setGeometry(PxRect(120, 960, 3960, 1455));
    m_ingredients->setFont(NamedFont("Times New Roman", 13.5));
    ingredientsLabel->setBuddy(m_ingredients);
    m_ingredients->setAccessibleName(QStringLiteral("Ingredients"));

    QLabel* methodLabel = edit::Caption(this, QStringLiteral("To do:"), 120, 2520, 3960);
    m_method = new QPlainTextEdit(this);
    m_method->setObjectName(QStringLiteral("Text2"));
    m_method->setGeometry(PxRect(120, 2760, 3960, 1455));
    m_method->setFont(edit::SansSerif(9.75));
    methodLabel->setBuddy(m_method);
    m_method->setAccessibleName(QStringLiteral("To do"));
    for (QPlainTextEdit* box : {m_ingredients, m_method}) {
        box->setTabChangesFocus(true);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

    QLabel* glassLabel = edit::Caption(this, QStringLiteral("Glass:"), 4320, 720, 2160);
    m_glass = new QComboBox(this);
    m_glass->setObjectName(QStringLiteral("Combo1"));
    m_glass->setGeometry(PxRect(4320, 960, 2160, 315));
    glassLabel->setBuddy(m_glass);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setGeometry(PxRect(4320, 1395, 2160, 2820));
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setAccessibleName(QStringLiteral("Glass"));
    // The picture until load finds the drink's glass, and for good when its glass line matches no
    // edit spelling.
    m_picture->setPixmap(drinkkit::GlassPicture(m_ctx, kDefaultPicture));
    m_glassName = new QLabel(this);
    m_glassName->setObjectName(QStringLiteral("label3"));
    // Hidden; load puts the matched glass's edit spelling here.
    m_glassName->hide();

    m_ok = edit::Button(this, "Command1", QStringLiteral("Ok"), 120, 4335);
    m_cancel = edit::Button(this, "Command2", QStringLiteral("Avbryt"), 1440, 4335);
    connect(m_ok, &QPushButton::clicked, this, &editdrink::save);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);

    setFixedSize(Px(kWidth), Px(kHeight));
    OnActivation(this);
    UseDialogKeys(this, m_cancel);
    // The boxes are filled before MarkUnchanged runs.
    load();
    MarkUnchanged(this, m_ok);
}

void editdrink::load()
{
    m_title->setText(FromFile(m_name));
    drinkkit::FillGlassList(m_glass);
    // Connected after the list is filled, so adding the items does not call showGlass; a later row
    // choice does.
    connect(m_glass, &QComboBox::currentIndexChanged, this, &editdrink::showGlass);

    auto record = ReadDrink(m_ctx.folder(), m_name);
    if (!record) {
        // Nothing to edit: the drink was deleted since it was picked, or the
        // file is gone. Say so and go, writing nothing.
        m_ok->setEnabled(false);
        ReportWhenShown(m_ctx, this, FromMessage(record.error().message), QStringLiteral("Error"), true);
        return;
    }
    const Drink& drink = record->drink;
    m_ingredients->setPlainText(edit::BlockText(drink.ingredients));
    m_method->setPlainText(edit::BlockText(drink.method));
    // Only an exact match of the edit spelling counts. For example, "Coffeecup" finds row 5, while
    // "Coffecup" finds nothing, leaving no glass chosen.
    if (const auto row = GlassForEdit(drink.glass)) {
        const GlassType& glass = kGlassTypes[static_cast<std::size_t>(*row)];
        m_glassName->setText(FromFile(glass.editName));
        m_picture->setPixmap(drinkkit::GlassPicture(m_ctx, glass.picture));
        m_glass->setCurrentIndex(*row);
    }
    // Set only after a successful read; loaded() reports this flag.
    m_loaded = true;
    m_ingredients->setFocus();
}

void editdrink::showGlass(int index)
{
    // Index -1, meaning nothing chosen, leaves the picture as it is.
    if (index < 0 || index >= kGlassCount)
        return;
    m_picture->setPixmap(drinkkit::GlassPicture(m_ctx, kGlassTypes[static_cast<std::size_t>(index)].choicePicture));
    m_picture->setAccessibleDescription(m_glass->itemText(index));
}

void editdrink::save()
{
    const auto refuse = [this](const Error& error) { ShowError(m_ctx, this, error); };
    Drink drink;
    // The name comes from the constructor, not from a box, so EditDrink finds the record by the
    // name the file holds.
    drink.name = m_name;
    auto ingredients = edit::BlockLines(m_ingredients, QStringLiteral("Ingredients"));
    if (!ingredients)
        return refuse(ingredients.error());
    drink.ingredients = std::move(*ingredients);
    auto method = edit::BlockLines(m_method, QStringLiteral("To do"));
    if (!method)
        return refuse(method.error());
    drink.method = std::move(*method);
    // Empty when no glass is chosen.
    auto glass = edit::FieldBytes(m_glass->currentText(), QStringLiteral("Glass"));
    if (!glass)
        return refuse(glass.error());
    drink.glass = std::move(*glass);
    // A refused value or a failed write leaves the file as it was and the
    // window open with the user's text.
    if (auto edited = EditDrink(m_ctx.folder(), drink); !edited)
        return refuse(edited.error());
    // Reached only when every field was accepted and the record was written.
    close();
}

}  // namespace pottiva
