/*
 * The print window: two options for one recipe and Ok or Cancel. The constructor and open both
 * call takeRecipe, which copies the recipe reference from the app state and takes the rewrite it
 * was shown with, clearing it there. accept reads the record again from its cookbook, applies that
 * rewrite when there is one, and hands the chosen printout to PrintDocument, closing the window
 * only when that reports the document printed.
 */
#include "planning/skrivut.h"

#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "app/messages.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "data/recipebook.h"
#include "planning/printing.h"
#include "planning/printouts.h"

namespace pottiva {

SkrivUt::SkrivUt(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("Print"));
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("centerAbove", 400);

    m_recipe = new QRadioButton(QStringLiteral("Recipe"), this);
    m_recipe->setObjectName(QStringLiteral("option2"));
    m_recipe->setGeometry(PxRect(240, 240, 1935, 255));
    // The whole recipe is the option chosen when the window opens.
    m_recipe->setChecked(true);
    m_grocery = new QRadioButton(QStringLiteral("Grocery list"), this);
    m_grocery->setObjectName(QStringLiteral("option1"));
    m_grocery->setGeometry(PxRect(240, 600, 1935, 255));

    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setGeometry(PxRect(2400, 180, 1215, 375));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    m_cancel->setGeometry(PxRect(2400, 660, 1215, 375));
    connect(m_ok, &QPushButton::clicked, this, &SkrivUt::accept);
    connect(m_cancel, &QPushButton::clicked, this, &SkrivUt::closeWindow);
    UseDialogKeys(this, m_cancel);
    setTabOrder(m_recipe, m_grocery);
    setTabOrder(m_grocery, m_ok);
    setTabOrder(m_ok, m_cancel);
    setFixedSize(Px(3840), Px(1215));

    OnActivation(this);
    // Taken here too, so a window made fresh holds the recipe handed over just before.
    takeRecipe();
    m_recipe->setFocus();
}

SkrivUt* SkrivUt::open(AppContext& context)
{
    // The open window is reused, and it drops its earlier recipe for the one handed over now.
    if (SkrivUt* open = context.find<SkrivUt>()) {
        context.show<SkrivUt>();
        open->takeRecipe();
        return open;
    }
    return context.show<SkrivUt>();
}

void SkrivUt::takeRecipe()
{
    AppState& s = m_ctx.state();
    m_printed = s.resolved(s.recipeToPrint);
    // Taken, not shared: a later print of another record never comes out
    // scaled as this one was shown.
    m_printedAs = std::exchange(s.recipeToPrintAs, std::nullopt);
}

void SkrivUt::accept()
{
    // The lines are read again at printing time, so the printout is the
    // recipe as its cookbook holds it now, shown as the view showed it.
    auto recipe = ReadRecipe(m_ctx.folder(), m_printed);
    // A record that can no longer be read is reported and the window stays open.
    if (!recipe) {
        ShowError(m_ctx, this, recipe.error());
        return;
    }
    if (m_printedAs)
        *recipe = kitchen::RewriteRecipe(*recipe, *m_printedAs);
    // The option is read before printing, and the printout uses the recipe after the rewrite.
    const bool grocery = m_grocery->isChecked();
    const Recipe& r = *recipe;
    const bool printed = PrintDocument(m_ctx, this, FromFile(r.name), [&r, grocery](TextPrinter& p) {
        if (grocery)
            PrintGroceryList(p, r);
        else
            PrintRecipe(p, r);
    });
    // When PrintDocument reports nothing printed, the window stays open for another try.
    if (printed)
        closeWindow();
}

void SkrivUt::closeWindow()
{
    // Inside a sub-window frame, closing the frame closes the window along with it.
    if (QMdiSubWindow* frame = FrameOf(this))
        frame->close();
    else
        close();
}

}  // namespace pottiva
