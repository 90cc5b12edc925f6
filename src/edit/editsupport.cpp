/*
 * Helpers shared by the recipe windows: one copies the edited ingredients, method and dish type
 * into a Recipe, the other gives the picture file dialog's filter.
 */
#include "edit/editsupport.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace pottiva::edit {

// All three fields are converted before any is stored. If one is refused, `recipe` is left
// unchanged and the first failing field's error is returned.
Result<void> TakeBlocksAndType(const QPlainTextEdit* ingredients, const QPlainTextEdit* method, const QComboBox* type,
                               Recipe& recipe)
{
    auto ingredientLines = BlockLines(ingredients, QStringLiteral("Ingredients"));
    if (!ingredientLines)
        return ingredientLines.error();
    auto methodLines = BlockLines(method, QStringLiteral("To do"));
    if (!methodLines)
        return methodLines.error();
    auto typeBytes = FieldBytes(type->currentText(), QStringLiteral("Type of dish"));
    if (!typeBytes)
        return typeBytes.error();
    recipe.ingredients = std::move(*ingredientLines);
    recipe.method = std::move(*methodLines);
    recipe.type = std::move(*typeBytes);
    return {};
}

QString PictureFilter()
{
    return QStringLiteral("Bilder (*.gif *.bmp *.dib *.png *.jpg *.jpeg);;Alla filer (*.*)");
}

}  // namespace pottiva::edit
