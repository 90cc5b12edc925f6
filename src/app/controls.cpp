/*
 * Creates push buttons and labels at positions given in twips, converted by PxRect, with the fixed
 * heights of 375 and 255 twips, and names each from a Latin-1 literal. Also builds a font from a
 * family name, a fractional point size and bold and italic flags.
 */
#include "app/controls.h"

#include <QLabel>
#include <QPushButton>

#include "app/twips.h"

namespace pottiva {

QPushButton* PlacedButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(PxRect(left, top, width, 375));
    return b;
}

QLabel* PlacedLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(PxRect(left, top, width, 255));
    return l;
}

QFont NamedFont(const char* family, double points, bool bold, bool italic)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

}  // namespace pottiva
