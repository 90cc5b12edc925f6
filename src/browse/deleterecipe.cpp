#include "browse/deleterecipe.h"

#include "app/appcontext.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "data/recipebook.h"

namespace pottiva {

bool ConfirmAndDeleteRecipe(AppContext& context, QWidget* parent, const std::string& bookFile, const std::string& name,
                            std::size_t occurrence)
{
    const QString text = FromFile(name);
    const QChar mark(0x00B4);
    const bool yes = context.desktop().question(parent,
                                                QStringLiteral("Are you sure you want to delete the recipe ") + mark
                                                    + text + mark + QLatin1Char('?'),
                                                QStringLiteral("Delete ") + text, Desktop::Icon::Question);
    if (!yes)
        return false;
    auto deleted = DeleteRecipe(context.folder(), bookFile, name, occurrence);
    // A recipe that is already gone from the file still leaves the page;
    // a file that could not be rewritten is still whole and says why.
    if (!deleted && deleted.error().code != ErrorCode::NotFound) {
        ShowError(context, parent, deleted.error());
        return false;
    }
    // Copies: the callers' strings may belong to a window that the
    // notice itself closes or changes.
    const std::string book = bookFile;
    const std::string gone = name;
    Q_EMIT context.recipeDeleted(book, gone, occurrence);
    return true;
}

}  // namespace pottiva
