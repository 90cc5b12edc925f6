#include "app/windowfont.h"

#include <QStringList>

namespace pottiva {

QFont WindowFont()
{
    // Once for the program: also the controls that name the face
    // themselves find it.
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        return true;
    }();
    Q_UNUSED(substituted);
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    f.setPointSizeF(8.25);
    return f;
}

}  // namespace pottiva
