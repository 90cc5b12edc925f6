#pragma once

// Typed work that quitting must not lose: a window that edits a recipe or a
// drink remembers what its boxes held when it was loaded or saved, and the
// frame asks before quitting when they hold something else.

class QAbstractButton;
class QWidget;

namespace pottiva {

// What the window's boxes hold now counts as saved; `save` is the button
// that saves them.
void MarkUnchanged(QWidget* window, QAbstractButton* save);
// Whether the boxes of a marked, shown window differ from what was marked.
bool HasUnsavedWork(const QWidget* window);
// The save button given to MarkUnchanged, or null.
QAbstractButton* SaveButtonOf(const QWidget* window);

}  // namespace pottiva
