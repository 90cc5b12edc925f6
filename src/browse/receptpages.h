#pragma once

// What the recipe list's window and its page layout share: how the labels
// of the book look.

#include <QColor>
#include <QFont>

class QWidget;

namespace pottiva {

// The faces of a recipe name and of a letter heading.
QFont RecipeFont();
QFont HeadingFont();
// Gives a label its text colour, leaving its palette alone when it has it.
void SetTextColour(QWidget* w, const QColor& c);

}  // namespace pottiva
