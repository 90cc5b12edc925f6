#pragma once

#include <QString>

#include "app/editorkit.h"
#include "data/recipebook.h"
#include "data/result.h"

class QComboBox;
class QPlainTextEdit;

namespace pottiva::edit {

// The ingredients, the method and the dish type of the recipe windows into
// `recipe`; refused, naming the field, when a value cannot be stored.
Result<void> TakeBlocksAndType(const QPlainTextEdit* ingredients, const QPlainTextEdit* method, const QComboBox* type,
                               Recipe& recipe);

// The file dialog's filter for a recipe's picture: the formats the
// picture window can show (GIF, BMP, PNG, JPEG) first, then every file.
QString PictureFilter();

}  // namespace pottiva::edit
