#pragma once

// How controls are known to a screen reader.

class QLabel;
class QWidget;

namespace pottiva {

// A control that has no text of its own is known by the label that names
// it: the label becomes its buddy and its accessible name ("Available
// books" for "Available &books:").
void NameByLabel(QLabel* label, QWidget* control);

}  // namespace pottiva
