/*
 * Writes the recipe that the open view is showing to an HTML page. It takes the view's texts at
 * the moment of the press, asks the desktop for a target file and checks that name. It then
 * converts each text, and the home page URL from the settings, to the file encoding and writes the
 * page. Each failure after the dialog stops the save and goes to ShowError over the view.
 */
#include "browse/savehtml.h"

#include <QFile>
#include <QGuiApplication>

#include "app/appcontext.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "browse/visa.h"
#include "exchange/htmlexport.h"

namespace pottiva {

void SaveShownRecipeAsHtml(AppContext& context)
{
    Visa* view = context.find<Visa>();
    if (view == nullptr)
        return;
    // The page is made of what the view shows when the button is pressed.
    const Visa::Shown shown = view->shownTexts();
    Desktop& d = context.desktop();
    const QString target = d.saveFile(view, QStringLiteral("Save as HTML page"), DialogFilter(kHtmlDialogFilter),
                                      FromMessage(kHtmlDefaultExtension),
                                      QString::fromStdString(HtmlInitialName(shown.name.toStdString())));
    if (target.isEmpty())
        return;
    // The name is checked before any text is converted or any file is touched.
    if (auto fits = CheckHtmlFileName(fs::path(QFile::encodeName(target).toStdString())); !fits) {
        ShowError(context, view, fits.error());
        return;
    }

    HtmlPage page;
    // Pairs each text the view shows with the page field it fills. The first text that cannot be
    // converted stops the save before anything is written.
    const std::pair<const QString*, std::string*> texts[] = {
        {&shown.name, &page.name},         {&shown.servings, &page.servingsText},
        {&shown.time, &page.timeText},     {&shown.ingredients, &page.ingredientText},
        {&shown.method, &page.methodText},
    };
    for (const auto& [from, to] : texts) {
        auto bytes = ToFile(*from);
        if (!bytes) {
            ShowError(context, view, bytes.error());
            return;
        }
        *to = std::move(*bytes);
    }
    // The page's link back comes from the settings. It is converted like the texts, and a failure
    // stops the save in the same way.
    auto url = ToFile(QString::fromStdString(context.state().settings.homePageUrl));
    if (!url) {
        ShowError(context, view, url.error());
        return;
    }
    // The wait cursor covers only the write, and it is restored before any error is shown.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto written = WriteHtmlPage(fs::path(QFile::encodeName(target).toStdString()), page, *url);
    QGuiApplication::restoreOverrideCursor();
    // A page that was not written is said so, never passed over in silence.
    if (!written)
        ShowError(context, view, written.error());
}

}  // namespace pottiva
