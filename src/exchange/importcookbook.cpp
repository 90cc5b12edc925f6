#include "exchange/importcookbook.h"

#include <QFile>
#include <QGuiApplication>
#include <QWidget>

#include "app/appcontext.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "exchange/exchangefile.h"
#include "exchange/importedingredients.h"

namespace pottiva {

void ImportCookbook(AppContext& context, QWidget* parent)
{
    // The cookbook open when the user asked: the dialog is modal, but the
    // import writes there whatever happens meanwhile.
    const std::string book = context.state().currentFile;
    const QString file = context.desktop().openFile(parent, FromMessage(std::string(kExchangeDialogTitle)),
                                                    DialogFilter(kExchangeDialogFilter), QString());
    if (file.isEmpty())
        return;
    std::optional<NewIngredientCollector> newIngredients;
    if (auto vocabulary = VocabularyToCheck(context))
        newIngredients.emplace(*vocabulary);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto added = ImportExchangeFile(context.folder(), book, fs::path(QFile::encodeName(file).toStdString()),
                                          newIngredients ? &*newIngredients : nullptr);
    QGuiApplication::restoreOverrideCursor();
    if (!added) {
        // A file that is not a Pottiva file is refused under the import's
        // own title; a file that cannot be read or written is an error.
        const bool refused = added.error().code == ErrorCode::Refused;
        context.desktop().message(parent, FromMessage(added.error().message),
                                  refused ? FromMessage(std::string(kNotPottivaFileTitle)) : QStringLiteral("Error"),
                                  refused ? Desktop::Icon::None : Desktop::Icon::Exclamation, !refused);
        return;
    }
    context.desktop().message(parent, FromMessage(added->message), QStringLiteral("Ok"), Desktop::Icon::Information);
    if (newIngredients)
        OfferNewIngredients(context, newIngredients->take());
}

}  // namespace pottiva
