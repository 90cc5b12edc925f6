#pragma once

#include <QPixmap>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "drinks/glasses.h"

class QAction;
class QComboBox;
class QMenu;

namespace pottiva {

class AppContext;

namespace drinkkit {

// The frame's "&Filter" menu: "&No filter" (checked), a line and the fifteen
// glasses ("glas(0)" ... "glas(14)"), none checked. Fills a menu that has no
// items yet and leaves a filled one as it is. The menu keeps its own check
// marks: a glass item toggles and takes "&No filter" off, "&No filter" takes
// every glass off and stays checked.
void FillFilterMenu(QMenu* menu);
QAction* NoFilterItem(const QMenu* menu);
QAction* GlassItem(const QMenu* menu, int index);
// The filter that the check marks describe.
GlassFilter FilterOf(const QMenu* menu);
// Back to the start: "&No filter" checked, no glass.
void ResetFilter(QMenu* menu);

// A glass picture from the program folder, its name matched without regard
// to case; a null pixmap when there is none.
QPixmap GlassPicture(const AppContext& context, std::string_view file);

// The glass list of the new and edit windows: the fifteen filter captions
// in their order, nothing chosen.
void FillGlassList(QComboBox* combo);

}  // namespace drinkkit
}  // namespace pottiva
