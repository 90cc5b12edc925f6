#pragma once

#include <QFont>

namespace pottiva {

// The face and size the windows were drawn for, the classic 8-point dialog
// face, here its metric twin from the Liberation fonts. The desktop's own
// default face is wider and would cut the windows' captions at their sizes.
// The program's windows, menus and boxes use it, unless a control names a
// font of its own.
QFont WindowFont();

}  // namespace pottiva
