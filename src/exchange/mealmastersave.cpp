/*
 * Runs the Meal-Master export from the windows. Both entry points pick the recipes and a suggested
 * name, then hand SaveMealMasterAs a callback that builds the export for the code page the save
 * dialog's filter chose. SaveMealMasterAs asks for the file, checks its name, runs the callback
 * under a wait cursor, writes the result and shows either the error or the returned message. Every
 * dialog stands above the window that MealMasterExportParent finds.
 */
#include "exchange/mealmastersave.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QWidget>

#include "app/appcontext.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "data/catalogue.h"
#include "exchange/htmlexport.h"
#include "exchange/mealmasterexport.h"

namespace pottiva {

namespace {

const QString kMealMasterExportTitle = QStringLiteral("Meal-Master export");

// The window the user asked from: the dialogs stand above it.
QWidget* MealMasterExportParent(AppContext& context)
{
    // The active window comes first. Failing that, the window holding the context's area is used,
    // and nullptr when there is no area.
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return context.area() != nullptr ? context.area()->window() : nullptr;
}

// The cookbook's title as the catalogue shows it, else its file's name.
std::string MealMasterBookTitle(AppContext& context, const std::string& bookFile)
{
    if (auto catalogue = ReadCatalogue(context.folder(), bookFile)) {
        for (const BookEntry& e : catalogue->entries) {
            if (e.file == bookFile)
                return e.title;
        }
    }
    // Without a catalogue entry, the name is cut at its last dot: "soups.book" gives "soups". A
    // name with no dot, or whose dot leads (".book"), is kept whole.
    const std::size_t dot = bookFile.rfind('.');
    return dot == std::string::npos || dot == 0 ? bookFile : bookFile.substr(0, dot);
}

// Asks for the file, then writes what `make` exports in the chosen code page.
void SaveMealMasterAs(AppContext& context, const std::string& cp1252Name,
                      const std::function<Result<MealMasterExport>(MealMasterEncoding)>& make)
{
    QWidget* parent = MealMasterExportParent(context);
    Desktop& d = context.desktop();
    int filter = 0;
    const QString target =
        d.saveFileOfKind(parent, QStringLiteral("Export as Meal-Master"), DialogFilter(kMealMasterSaveFilter),
                         FromMessage(std::string(kMealMasterExtension)),
                         QString::fromStdString(MealMasterInitialName(FromFile(cp1252Name).toStdString())), &filter);
    if (target.isEmpty())
        return;
    const fs::path file(QFile::encodeName(target).toStdString());
    if (auto fits = CheckHtmlFileName(file); !fits) {
        ShowError(context, parent, fits.error(), kMealMasterExportTitle);
        return;
    }
    // A whole cookbook takes a moment: the cursor says so.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The filter index the dialog returned picks the encoding. An export error is carried into
    // `message`, so both failures take the one error path below.
    auto exported = make(MealMasterEncodingOfFilter(filter));
    Result<std::string> message =
        exported ? WriteMealMasterFile(file, *exported) : Result<std::string>(exported.error());
    // The cursor is restored before any message box opens, whether the export succeeded or failed.
    QGuiApplication::restoreOverrideCursor();
    if (!message) {
        ShowError(context, parent, message.error(), kMealMasterExportTitle);
        return;
    }
    d.message(parent, FromMessage(*message), kMealMasterExportTitle, Desktop::Icon::Information);
}

}  // namespace

void ExportRecipesAsMealMaster(AppContext& context)
{
    AppState& s = context.state();
    // The request is taken out of the state. clear() then leaves it empty whatever the move left,
    // so a later export cannot reuse it.
    std::vector<RecipeRef> refs = std::move(s.recipesToExport);
    s.recipesToExport.clear();
    if (refs.empty())
        return;
    for (RecipeRef& ref : refs)
        ref = s.resolved(ref);
    // One recipe is offered under its own name, more under their cookbook's.
    const std::string name = refs.size() == 1 ? refs.front().name : MealMasterBookTitle(context, refs.front().book);
    // `refs` is captured by reference; the callback runs only inside SaveMealMasterAs, while
    // `refs` is alive.
    SaveMealMasterAs(context, name, [&](MealMasterEncoding encoding) {
        return ExportMealMasterRecipes(context.folder(), refs, encoding);
    });
}

void ExportCookbookAsMealMaster(AppContext& context)
{
    const std::string book = context.state().currentFile;
    if (book.empty())
        return;
    SaveMealMasterAs(context, MealMasterBookTitle(context, book), [&](MealMasterEncoding encoding) {
        return ExportMealMasterBook(context.folder(), book, encoding);
    });
}

}  // namespace pottiva
