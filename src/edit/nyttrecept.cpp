/*
 * Builds the new recipe window and turns what the user types into one record appended to the
 * cookbook that was current when the window opened. The ingredients and method boxes share one
 * place, and the tab bar shows one of them at a time. Focus on any of the five text fields is
 * recorded in the shared insert target, which the Insert button and the special-character row
 * read. Servings input is judged by the characters each edit adds, and a rejected one beeps or
 * complains before a timer empties the field. Save converts and checks every field before anything
 * is written, then appends the record, offers a picture and passes the ingredient words the
 * vocabulary lacks to the add-words window.
 */
#include "edit/nyttrecept.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include "app/messages.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "app/typedwork.h"
#include "app/windowkeys.h"
#include "data/catalogue.h"
#include "data/recipebook.h"
#include "data/sidefiles.h"
#include "edit/editsupport.h"
#include "edit/frmadd.h"
#include "kitchen/newingredients.h"

namespace pottiva {

namespace {

// The window's outer heights count a caption and borders of this size; the
// inner area, where the controls stand, is the rest.
constexpr int kNewRecipeCaptionTwips = 405;
constexpr int kNewRecipeWidth = 7335;
constexpr int kNewRecipeInsertRowTop = 4620;

const QString kPictureTitle = QStringLiteral("V\u00e4lj bild f\u00f6r recept");

}  // namespace

// m_file is taken once here, so a later change of the current cookbook does not move this window's
// save elsewhere; save checks that the book is still there before writing.
NyttRecept::NyttRecept(AppContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_file(context.state().currentFile)
{
    // No control box: the window closes through "Save" and "Cancel" only.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("New recipe"));
    setProperty("centerAbove", 400);

    // The vocabulary for the new-ingredient check. Without one every word is
    // new, and the new-ingredients window may start the file.
    if (auto words = ReadVocabulary(m_ctx.folder()))
        m_vocabulary = std::move(*words);

    QLabel* nameLabel = edit::Caption(this, QStringLiteral("Recipe's name:"), 120, 120, 2400);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("t1"));
    m_name->setGeometry(PxRect(120, 360, 4560, 375));
    m_name->setFont(edit::SansSerif(9.75, true));
    QPalette blue = m_name->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    m_name->setPalette(blue);
    nameLabel->setBuddy(m_name);

    QLabel* servesLabel = edit::Caption(this, QStringLiteral("Serves:"), 4800, 120, 900);
    m_servings = new QLineEdit(this);
    m_servings->setObjectName(QStringLiteral("t2"));
    m_servings->setGeometry(PxRect(4800, 360, 735, 375));
    servesLabel->setBuddy(m_servings);

    auto* firstTimer = new QLabel(QStringLiteral("First-timer? Please read the help!"), this);
    firstTimer->setObjectName(QStringLiteral("Label3"));
    firstTimer->setGeometry(PxRect(5760, 120, 1455, 615));
    firstTimer->setWordWrap(true);
    firstTimer->setAlignment(Qt::AlignCenter);
    firstTimer->setFrameShape(QFrame::Box);
    firstTimer->setAutoFillBackground(true);
    QPalette warn = firstTimer->palette();
    warn.setColor(QPalette::Window, Qt::red);
    warn.setColor(QPalette::WindowText, Qt::yellow);
    firstTimer->setPalette(warn);

    QLabel* timeLabel = edit::Caption(this, QStringLiteral("Cooking time:"), 120, 840, 1215);
    edit::Caption(this, QStringLiteral("(In minutes only!)"), 1335, 840, 1560);
    m_time = new QLineEdit(this);
    m_time->setObjectName(QStringLiteral("t3"));
    m_time->setGeometry(PxRect(120, 1080, 1215, 315));
    timeLabel->setBuddy(m_time);

    QLabel* typeLabel = edit::Caption(this, QStringLiteral("Type of dish:"), 3000, 840, 1500);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("Combo1"));
    m_type->setGeometry(PxRect(3000, 1080, 2535, 315));
    typeLabel->setBuddy(m_type);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    m_tabs->addTab(QStringLiteral("Ingredients"));
    m_tabs->addTab(QStringLiteral("To do"));
    m_tabs->setGeometry(PxRect(120, 1560, kNewRecipeWidth - 240, 330));
    m_tabs->setExpanding(false);

    m_ingredients = new QPlainTextEdit(this);
    m_ingredients->setObjectName(QStringLiteral("t4"));
    m_ingredients->setGeometry(PxRect(120, 1890, kNewRecipeWidth - 240, 1980));
    m_ingredients->setFont(edit::SansSerif(9.75));
    m_ingredients->setAccessibleName(QStringLiteral("Ingredients"));
    m_method = new QPlainTextEdit(this);
    m_method->setObjectName(QStringLiteral("t5"));
    m_method->setGeometry(m_ingredients->geometry());
    m_method->setFont(edit::SansSerif(8.25));
    m_method->setAccessibleName(QStringLiteral("To do"));
    for (QPlainTextEdit* box : {m_ingredients, m_method}) {
        box->setTabChangesFocus(true);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    // Both boxes sit in one rectangle; the method starts hidden to match tab 0, Ingredients.
    m_method->hide();
    connect(m_tabs, &QTabBar::currentChanged, this, &NyttRecept::showTab);

    m_save = edit::Button(this, "Command1", QStringLiteral("Save"), 120, 3990);
    m_cancel = edit::Button(this, "Command2", QStringLiteral("Cancel"), 1440, 3990);
    m_insert = edit::Button(this, "Command5", QStringLiteral("Insert..."), 2760, 3990);
    m_reset = edit::Button(this, "Command3", QStringLiteral("Reset"), 4080, 3990);
    m_help = edit::Button(this, "Command4", QStringLiteral("Help"), 5400, 3990);
    connect(m_save, &QPushButton::clicked, this, &NyttRecept::save);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_insert, &QPushButton::clicked, this, &NyttRecept::showInsertRow);
    connect(m_reset, &QPushButton::clicked, this, &NyttRecept::reset);
    connect(m_help, &QPushButton::clicked, this, [this] { m_ctx.openHelp(QStringLiteral("newrecipe.html")); });

    m_special =
        edit::SpecialCharacterRow(this, "Label2", kNewRecipeInsertRowTop, 405, [this](QChar c) { insertSpecial(c); });

    // Started by judgeServingsKey after a rejected input: 100 ms later the whole field is emptied,
    // not just the rejected characters. clear is not a user edit, so textEdited does not follow it
    // and the emptied field is not judged again.
    m_clearServings = new QTimer(this);
    m_clearServings->setObjectName(QStringLiteral("Timer1"));
    m_clearServings->setInterval(100);
    m_clearServings->setSingleShot(true);
    connect(m_clearServings, &QTimer::timeout, m_servings, &QLineEdit::clear);
    // Every change passes here first, so an edit by the user can be told
    // from the text before it.
    connect(m_servings, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_servingsBefore = m_servingsNow;
        m_servingsNow = text;
    });
    connect(m_servings, &QLineEdit::textEdited, this, &NyttRecept::servingsEdited);

    for (QWidget* box : std::initializer_list<QWidget*>{m_name, m_servings, m_time, m_ingredients, m_method})
        box->installEventFilter(this);
    // The shared target starts at None, so until one of this window's fields has had the focus,
    // insertBox gives nullptr and insertSpecial does nothing.
    m_ctx.state().insertTarget = InsertTarget::None;

    // Inner height 4980 − 405 = 4575 twips, so the Insert row with its top at 4620 stays out of
    // sight until showInsertRow sets 5490 − 405 = 5085.
    setFixedSize(Px(kNewRecipeWidth), Px(kHeight - kNewRecipeCaptionTwips));

    // Created here on every path, so closeEvent always has a hold to release.
    m_menuHold = new CookbookMenuHold(m_ctx, this, true);
    OnActivation(this);

    // A failed read leaves the type list empty and is reported; the window is still built.
    auto types = ReadDishTypes(m_ctx.folder());
    if (types) {
        for (const auto& t : *types)
            m_type->addItem(FromFile(t));
        m_type->setCurrentIndex(0);
    } else {
        ReportWhenShown(m_ctx, this, FromMessage(types.error().message), QStringLiteral("Error"), false);
    }
    MarkUnchanged(this, m_save);
    m_name->setFocus();
}

void NyttRecept::showTab(int index)
{
    // Index 0 shows the ingredients, any other index the method; the focus the shown box gets also
    // makes it the insert target through eventFilter.
    QPlainTextEdit* shown = index == 0 ? m_ingredients : m_method;
    QPlainTextEdit* hidden = index == 0 ? m_method : m_ingredients;
    hidden->hide();
    shown->show();
    shown->setFocus();
}

void NyttRecept::setOuterHeight(int twips)
{
    // The caption part is taken off before sizing, then the surrounding subwindow frame, if there
    // is one, is resized to fit.
    setFixedHeight(Px(twips - kNewRecipeCaptionTwips));
    if (QMdiSubWindow* frame = FrameOf(this))
        frame->adjustSize();
}

QPlainTextEdit* NyttRecept::insertBox() const
{
    // Only the two text boxes take special characters; Name, Servings, Time and None give nullptr.
    switch (m_ctx.state().insertTarget) {
    case InsertTarget::Ingredients: return m_ingredients;
    case InsertTarget::Method: return m_method;
    default: return nullptr;
    }
}

void NyttRecept::showInsertRow()
{
    QPlainTextEdit* box = insertBox();
    // The edit support decides from the box, which may be nullptr, whether the row may be shown;
    // the window then grows to reveal it and the focus goes back to the box.
    if (!edit::MayShowSpecialCharacterRow(m_ctx, this, box))
        return;
    setOuterHeight(kHeightWithInsertRow);
    box->setFocus();
}

void NyttRecept::insertSpecial(QChar c)
{
    QPlainTextEdit* box = insertBox();
    if (box == nullptr)
        return;
    // A box on the hidden tab is brought forward through the tab bar, whose currentChanged runs
    // showTab.
    if (!box->isVisible())
        m_tabs->setCurrentIndex(box == m_ingredients ? 0 : 1);
    box->setFocus();
    box->insertPlainText(QString(c));
}

void NyttRecept::reset()
{
    for (QLineEdit* e : {m_name, m_servings, m_time})
        e->clear();
    for (QPlainTextEdit* e : {m_ingredients, m_method})
        e->clear();
}

bool NyttRecept::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus-in on the five fields changes the target; the focus moving to a button leaves it
    // as it was, so the row's buttons still reach the last field. Every event is passed on.
    if (event->type() == QEvent::FocusIn) {
        InsertTarget& target = m_ctx.state().insertTarget;
        if (watched == m_name)
            target = InsertTarget::Name;
        else if (watched == m_servings)
            target = InsertTarget::Servings;
        else if (watched == m_time)
            target = InsertTarget::Time;
        else if (watched == m_ingredients)
            target = InsertTarget::Ingredients;
        else if (watched == m_method)
            target = InsertTarget::Method;
    }
    return QWidget::eventFilter(watched, event);
}

void NyttRecept::servingsEdited(const QString& text)
{
    // Whatever the user put in (a key, a dead key or compose sequence, a
    // paste, a drop) is judged: the characters that were not there before.
    qsizetype front = 0;
    // Common prefix first, then a common suffix held short of it so the two never overlap; the
    // middle of the new text is what was added. Example: before "12", now "132": front stops at 1,
    // back counts the trailing 2 and stops at 1, so "3" is judged. A deletion leaves an empty
    // middle, which passes.
    while (front < text.size() && front < m_servingsBefore.size() && text[front] == m_servingsBefore[front])
        ++front;
    qsizetype back = 0;
    while (back < text.size() - front && back < m_servingsBefore.size() - front
           && text[text.size() - 1 - back] == m_servingsBefore[m_servingsBefore.size() - 1 - back])
        ++back;
    judgeServingsKey(text.mid(front, text.size() - front - back));
}

void NyttRecept::judgeServingsKey(const QString& typed)
{
    // Characters outside the rule's range pass, control characters too: in
    // the program's keyboard they never reached the test. The characters stay
    // in the field until the timer empties it.
    bool beep = false;
    bool message = false;
    for (const QChar c : typed) {
        if (c.category() == QChar::Other_Control)
            continue;
        const auto bytes = ToFile(QString(c));
        // A character the file encoding cannot hold passes unjudged.
        if (!bytes || bytes->empty())
            continue;
        // Only the first byte of the character's file encoding counts, read as 0 to 255: 215 to
        // 246 bring the message, 65 to 214 a beep, anything lower passes.
        const int code = static_cast<unsigned char>(bytes->front());
        if (code >= 215 && code <= 246)
            message = true;
        else if (code >= 65 && code < 215)
            beep = true;
    }
    // One message-range character outweighs any beeps; either one starts the timer, and input with
    // neither leaves the field alone.
    if (message)
        m_ctx.desktop().message(this, QStringLiteral("Endast siffror, tack!"), QStringLiteral("Fel"),
                                Desktop::Icon::None, true);
    else if (beep)
        m_ctx.desktop().beep();
    else
        return;
    m_clearServings->start();
}

void NyttRecept::save()
{
    // Nothing is written until the record is whole: the name, each field's conversion, the text
    // blocks and type, the cookbook, the record's check and the duplicate question come first, in
    // that order.
    if (m_name->text().isEmpty()) {
        m_ctx.desktop().message(this, QStringLiteral("You must enter a name for the recipe!"), QString());
        return;
    }
    const auto refuse = [this](const Error& error) {
        m_ctx.desktop().message(this, FromMessage(error.message), QStringLiteral("Error"), Desktop::Icon::Exclamation,
                                true);
    };

    Recipe recipe;
    struct Field {
        const QLineEdit* box;
        const char* label;
        std::string* value;
    };
    // Each line edit is converted with its label; the first that fails stops the save with its
    // error.
    for (const Field& f : {Field{m_name, "Recipe's name", &recipe.name}, Field{m_servings, "Serves", &recipe.servings},
                           Field{m_time, "Cooking time", &recipe.time}}) {
        auto bytes = edit::FieldBytes(f.box->text(), QString::fromLatin1(f.label));
        if (!bytes)
            return refuse(bytes.error());
        *f.value = std::move(*bytes);
    }
    if (auto rest = edit::TakeBlocksAndType(m_ingredients, m_method, m_type, recipe); !rest)
        return refuse(rest.error());

    // Nothing is written unless the whole record can be; the window keeps
    // what the user typed.
    if (auto there = CheckBookStillThere(m_ctx.folder(), m_file); !there)
        return refuse(there.error());
    if (auto fits = CheckRecipe(recipe); !fits)
        return refuse(fits.error());
    // A second recipe of a name is kept and can be reached by its place in
    // the book, but it is seldom meant: the user says so first.
    auto same = FindRecipe(m_ctx.folder(), m_file, recipe.name);
    if (!same)
        return refuse(same.error());
    // Answering no returns with nothing written and the window still open.
    if (same->has_value()
        && !m_ctx.desktop().question(this,
                                     QStringLiteral(
                                         "A recipe named \"%1\" already exists. Save another one with the same name?")
                                         .arg(m_name->text()),
                                     QStringLiteral("New recipe")))
        return;
    if (auto appended = AppendRecipe(m_ctx.folder(), m_file, recipe); !appended)
        return refuse(appended.error());

    if (m_ctx.desktop().question(this, QStringLiteral("Is there a picture on the dish available?"),
                                 QStringLiteral("Picture"))) {
        const QString file = m_ctx.desktop().openFile(this, kPictureTitle, edit::PictureFilter(), QString());
        // The recipe is saved by now: a picture that cannot be registered
        // is reported and the save goes on.
        auto path = edit::FieldBytes(file, QStringLiteral("The picture's path"));
        if (!path)
            refuse(path.error());
        else if (auto registered = RegisterPicture(m_ctx.folder(), recipe.name, *path); !registered)
            refuse(registered.error());
    }

    // The words come from the ingredients checked against the vocabulary read at construction; the
    // add-words window is shown even when there are none, and close then releases the menu hold
    // through closeEvent.
    const QStringList offered = FromFile(NewIngredientWords(recipe.ingredients, m_vocabulary));
    m_ctx.show<frmAdd>()->addWords(offered);
    close();
}

void NyttRecept::closeEvent(QCloseEvent* event)
{
    // Given back unless another window that shows recipes is still open.
    m_menuHold->release();
    QWidget::closeEvent(event);
}

}  // namespace pottiva
