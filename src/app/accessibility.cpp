/*
 * Gives a control the visible text of its label as the name a screen reader announces.
 */
#include "app/accessibility.h"

#include <QLabel>
#include <QRegularExpression>

namespace pottiva {

void NameByLabel(QLabel* label, QWidget* control)
{
    label->setBuddy(control);
    QString name = label->text();
    // Drops every & not followed by another, so "Available &books:" becomes "Available books:";
    // the colon goes below.
    name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    name.replace(QStringLiteral("&&"), QStringLiteral("&"));
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    control->setAccessibleName(name.trimmed());
}

}  // namespace pottiva
