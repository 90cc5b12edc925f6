/*
 * Shows one recipe record of a cookbook in editable fields and writes the changed record back over
 * it, the name kept as it was. The constructor takes the name, book and occurrence from the shared
 * state, clears the handed-over book and occurrence, builds fixed-size controls, and then load
 * fills them from the file. A record that cannot be read disables Save and Picture, and the window
 * reports it and closes; a missing types file is only reported. Save converts and checks every
 * field before one replace call. The picture button registers a picture under the recipe's name on
 * its own, apart from Save.
 */
#include "edit/redigerarecept.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/messages.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "app/typedwork.h"
#include "app/windowkeys.h"
#include "data/catalogue.h"
#include "data/recipebook.h"
#include "data/sidefiles.h"
#include "edit/editsupport.h"

namespace pottiva {

namespace {

constexpr int kEditRecipeWidth = 7335;

}  // namespace

// The three members are read from the shared state in the initializer, before the body clears part
// of it; m_occurrence picks among records with the same name, and m_file is the book resolved from
// the handed-over reference, fixed for the window's life.
RedigeraRecept::RedigeraRecept(AppContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_recipe(context.state().recipeToEdit.name),
      m_file(context.state().resolved(context.state().recipeToEdit).book),
      m_occurrence(context.state().recipeToEdit.occurrence)
{
    // Handed over with the name; whoever opens the window next hands its own.
    context.state().recipeToEdit.book.clear();
    context.state().recipeToEdit.occurrence = 0;
    QLabel* nameLabel = edit::Caption(this, QStringLiteral("Recipe name:"), 120, 120, 2400);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("t1"));
    m_name->setGeometry(PxRect(120, 360, kEditRecipeWidth - 240, 435));
    m_name->setFont(edit::SansSerif(13.5, true));
    // The name cannot change here, and the field shows it: text on the
    // window's own ground, no frame, nothing to type into. It can still be
    // selected, copied and read out.
    m_name->setReadOnly(true);
    m_name->setFrame(false);
    QPalette look = m_name->palette();
    // All three colour groups get the same look, so the field keeps its colours when the window
    // loses focus or is disabled; each group's base is set to that group's window ground.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        look.setColor(group, QPalette::Text, Qt::blue);
        look.setColor(group, QPalette::Base, look.color(group, QPalette::Window));
    }
    m_name->setPalette(look);
    nameLabel->setBuddy(m_name);

    QLabel* servesLabel = edit::Caption(this, QStringLiteral("Serves:"), 120, 915, 1215);
    m_servings = new QLineEdit(this);
    m_servings->setObjectName(QStringLiteral("t2"));
    m_servings->setGeometry(PxRect(120, 1155, 1215, 315));
    servesLabel->setBuddy(m_servings);

    QLabel* timeLabel = edit::Caption(this, QStringLiteral("Time:"), 1560, 915, 1215);
    m_time = new QLineEdit(this);
    m_time->setObjectName(QStringLiteral("t3"));
    m_time->setGeometry(PxRect(1560, 1155, 1215, 315));
    timeLabel->setBuddy(m_time);

    QLabel* typeLabel = edit::Caption(this, QStringLiteral("Type of dish:"), 3000, 915, 1500);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("Combo1"));
    m_type->setGeometry(PxRect(3000, 1155, 2535, 315));
    typeLabel->setBuddy(m_type);

    QLabel* ingredientsLabel = edit::Caption(this, QStringLiteral("Ingredients:"), 120, 1590, 2400);
    m_ingredients = new QPlainTextEdit(this);
    m_ingredients->setObjectName(QStringLiteral("t4"));
    m_ingredients->setGeometry(PxRect(120, 1830, kEditRecipeWidth - 240, 1575));
    ingredientsLabel->setBuddy(m_ingredients);

    QLabel* methodLabel = edit::Caption(this, QStringLiteral("To do."), 120, 3525, 2400);
    m_method = new QPlainTextEdit(this);
    m_method->setObjectName(QStringLiteral("t5"));
    m_method->setGeometry(PxRect(120, 3765, kEditRecipeWidth - 240, 1575));
    m_method->setFont(edit::SansSerif(8.25));
    methodLabel->setBuddy(m_method);
    for (QPlainTextEdit* box : {m_ingredients, m_method}) {
        box->setTabChangesFocus(true);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

    m_save = edit::Button(this, "Command1", QStringLiteral("Save"), 120, 5460);
    m_cancel = edit::Button(this, "Command2", QStringLiteral("Cancel"), 1440, 5460);
    m_picture = edit::Button(this, "Command3", QStringLiteral("Picture?"), 2760, 5460);
    m_help = edit::Button(this, "Command4", QStringLiteral("Help"), 4080, 5460);
    connect(m_save, &QPushButton::clicked, this, &RedigeraRecept::save);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_picture, &QPushButton::clicked, this, &RedigeraRecept::choosePicture);
    connect(m_help, &QPushButton::clicked, this, [this] { m_ctx.openHelp(QStringLiteral("recipes.html")); });

    setFixedSize(Px(kEditRecipeWidth), Px(5955));
    load();
    MarkUnchanged(this, m_save);
    // The name cannot change: the first thing to edit is the servings.
    m_servings->setFocus();
}

void RedigeraRecept::load()
{
    // The window named window::Visa is closed first; the menu hold is taken next, before any
    // return, so closeEvent always has one to release.
    m_ctx.close(window::Visa);
    m_menuHold = new CookbookMenuHold(m_ctx, this, true);
    OnActivation(this);

    // Problems that still leave a recipe to edit are gathered here and reported after loading,
    // without closing the window.
    QStringList problems;
    auto types = ReadDishTypes(m_ctx.folder());
    if (types) {
        for (const auto& t : *types)
            m_type->addItem(FromFile(t));
    } else {
        problems.append(FromMessage(types.error().message));
    }

    const QString name = FromFile(m_recipe);
    setWindowTitle(QStringLiteral("Redigera receptet ") + name);
    m_name->setText(name);

    auto recipe = ReadRecipe(m_ctx.folder(), m_file, m_recipe, m_occurrence);
    // NotFound gets the recipe-gone text, and any other error gets its own message; on this path
    // the gathered type problems are not shown.
    if (!recipe) {
        // Nothing to edit: the recipe was deleted or another cookbook was
        // chosen since it was picked. Say so and go, writing nothing.
        const QString text = recipe.error().code == ErrorCode::NotFound
                                 ? RecipeGoneText(m_recipe, m_file, QStringLiteral(", so it cannot be edited."))
                                 : FromMessage(recipe.error().message);
        m_save->setEnabled(false);
        m_picture->setEnabled(false);
        ReportWhenShown(m_ctx, this, text, QStringLiteral("Error"), true);
        return;
    }
    m_servings->setText(FromFile(recipe->servings));
    m_time->setText(FromFile(recipe->time));
    m_ingredients->setPlainText(edit::BlockText(recipe->ingredients));
    m_method->setPlainText(edit::BlockText(recipe->method));
    // The recipe's own type, or the last of the list when the list lacks it.
    int index = m_type->count() - 1;
    if (types) {
        for (std::size_t i = 0; i < types->size(); ++i) {
            if ((*types)[i] == recipe->type) {
                index = static_cast<int>(i);
                break;
            }
        }
    }
    m_type->setCurrentIndex(index);
    // Set only when the record was read; loaded() reports it.
    m_loaded = true;
    if (!problems.isEmpty())
        ReportWhenShown(m_ctx, this, problems.join(QLatin1Char('\n')), QStringLiteral("Error"), false);
}

void RedigeraRecept::save()
{
    const auto refuse = [this](const Error& error) {
        m_ctx.desktop().message(this, FromMessage(error.message), QStringLiteral("Error"), Desktop::Icon::Exclamation,
                                true);
    };
    Recipe recipe;
    // The name is always the one loaded, never the field's text; m_occurrence keeps the record's
    // place among records with the same name.
    recipe.name = m_recipe;
    auto servings = edit::FieldBytes(m_servings->text(), QStringLiteral("Serves"));
    if (!servings)
        return refuse(servings.error());
    recipe.servings = std::move(*servings);
    auto time = edit::FieldBytes(m_time->text(), QStringLiteral("Time"));
    if (!time)
        return refuse(time.error());
    recipe.time = std::move(*time);
    if (auto rest = edit::TakeBlocksAndType(m_ingredients, m_method, m_type, recipe); !rest)
        return refuse(rest.error());

    // A refused value or a failed write leaves the cookbook as it was and the
    // window open with the user's text.
    if (auto there = CheckBookStillThere(m_ctx.folder(), m_file); !there)
        return refuse(there.error());
    // Reached only when every field converted and the book is still there; the window closes only
    // after a successful replace.
    if (auto replaced = ReplaceRecipe(m_ctx.folder(), m_file, m_recipe, recipe, m_occurrence); !replaced)
        return refuse(replaced.error());
    close();
}

void RedigeraRecept::choosePicture()
{
    const auto report = [this](const Error& error) {
        m_ctx.desktop().message(this, FromMessage(error.message), QStringLiteral("Picture"), Desktop::Icon::Exclamation,
                                true);
    };
    // A failed lookup stops before the dialog opens; a registered picture is offered as the
    // dialog's starting file.
    auto found = FindPicture(m_ctx.folder(), m_recipe);
    if (!found)
        return report(found.error());
    const QString registered = found->has_value() ? FromFile(**found) : QString();
    QString file = m_ctx.desktop().openFile(this, QStringLiteral("V\u00e4lj bild f\u00f6r recept"),
                                            edit::PictureFilter(), registered);
    // A cancelled dialog still holds the name it opened with.
    if (file.isEmpty())
        file = registered;
    // The chosen path, or the kept one, is converted like any field and set under the recipe's
    // name; each failure is reported and the window stays open.
    auto path = edit::FieldBytes(file, QStringLiteral("The picture's path"));
    if (!path)
        return report(path.error());
    if (auto set = SetPicture(m_ctx.folder(), m_recipe, *path); !set)
        report(set.error());
}

void RedigeraRecept::closeEvent(QCloseEvent* event)
{
    // Given back unless another window that shows recipes is still open.
    m_menuHold->release();
    QWidget::closeEvent(event);
}

}  // namespace pottiva
