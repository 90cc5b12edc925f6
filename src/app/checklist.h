#pragma once

class QListWidget;

namespace pottiva {

// A list whose rows carry check boxes speaks each row as a check box named
// by its text, with a "Toggle" that ticks it as Space or a click does.
// (The item views' own rows answer "Toggle" by selecting the row.)
void SpeakRowsAsCheckBoxes(QListWidget* list);

}  // namespace pottiva
