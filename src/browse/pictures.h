#pragma once

#include <QPixmap>
#include <QString>

namespace pottiva {

class AppContext;

// A picture of the program folder. The browsing windows are opened and
// closed again and again (the list is reopened after every new recipe), so
// a picture is decoded once and kept while its file stays the same.
QPixmap ProgramPicture(const AppContext& context, const QString& name);

}  // namespace pottiva
