/*
 * Links an import to the new-ingredients window. The vocabulary is read only when the setting asks
 * for it, and the words found wait in shared state until the frmAdd opener takes them.
 */
#include "exchange/importedingredients.h"

#include "app/appcontext.h"
#include "data/sidefiles.h"

namespace pottiva {

std::optional<std::vector<std::string>> VocabularyToCheck(AppContext& context)
{
    if (!context.state().checkNewIngredients)
        return std::nullopt;
    auto words = ReadVocabulary(context.folder());
    if (!words)
        return std::nullopt;
    return std::move(*words);
}

void OfferNewIngredients(AppContext& context, std::vector<std::string> words)
{
    if (words.empty())
        return;
    context.state().ingredientsToOffer = std::move(words);
    context.open(window::frmAdd);
}

}  // namespace pottiva
