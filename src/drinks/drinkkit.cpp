/*
 * Builds the glass filter menu, reads and resets its check marks, and fills glass lists. Items are
 * found again by object name among the menu's direct children, not through stored pointers.
 * FillFilterMenu sets the names that NoFilterItem and GlassItem look up, and FilterOf and
 * ResetFilter use those lookups, so they see only items FillFilterMenu made. GlassPicture loads a
 * picture from the program folder through a case-blind file search.
 */
#include "drinks/drinkkit.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "app/appcontext.h"

namespace pottiva::drinkkit {

namespace {

const QString kNoFilterName = QStringLiteral("mnuNoFilter");

QString GlassItemName(int index)
{
    return QStringLiteral("glas(%1)").arg(index);
}

QString Caption(std::string_view ascii)
{
    // Latin-1 maps each byte to one character, which keeps the ASCII captions as they are.
    return QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size()));
}

}  // namespace

QAction* NoFilterItem(const QMenu* menu)
{
    return menu != nullptr ? menu->findChild<QAction*>(kNoFilterName, Qt::FindDirectChildrenOnly) : nullptr;
}

QAction* GlassItem(const QMenu* menu, int index)
{
    return menu != nullptr ? menu->findChild<QAction*>(GlassItemName(index), Qt::FindDirectChildrenOnly) : nullptr;
}

void FillFilterMenu(QMenu* menu)
{
    // A menu that already has the "no filter" item is left alone, so a second call adds no
    // duplicate items or connections.
    if (menu == nullptr || NoFilterItem(menu) != nullptr)
        return;
    QAction* none = menu->addAction(QStringLiteral("&No filter"));
    none->setObjectName(kNoFilterName);
    none->setCheckable(true);
    none->setChecked(true);
    menu->addSeparator();
    QList<QAction*> glasses;
    for (int i = 0; i < kGlassCount; ++i) {
        QAction* a = menu->addAction(Caption(kGlassTypes[static_cast<std::size_t>(i)].menuName));
        a->setObjectName(GlassItemName(i));
        a->setCheckable(true);
        glasses.append(a);
        // The item has toggled itself by now.
        QObject::connect(a, &QAction::triggered, none, [none] { none->setChecked(false); });
    }
    // The lambda captures the glass actions made in this call. Using the menu as the context
    // object drops the connection when the menu goes.
    QObject::connect(none, &QAction::triggered, menu, [none, glasses] {
        for (QAction* a : glasses)
            a->setChecked(false);
        none->setChecked(true);
    });
}

GlassFilter FilterOf(const QMenu* menu)
{
    GlassFilter filter;
    const QAction* none = NoFilterItem(menu);
    // A null or unfilled menu has no such item and reads as no filter, so every drink is listed.
    // Its glass lookups also fail, which leaves every checked entry false.
    filter.noFilter = none == nullptr || none->isChecked();
    for (int i = 0; i < kGlassCount; ++i) {
        const QAction* a = GlassItem(menu, i);
        filter.checked[static_cast<std::size_t>(i)] = a != nullptr && a->isChecked();
    }
    return filter;
}

void ResetFilter(QMenu* menu)
{
    if (QAction* none = NoFilterItem(menu))
        none->setChecked(true);
    for (int i = 0; i < kGlassCount; ++i) {
        if (QAction* a = GlassItem(menu, i))
            a->setChecked(false);
    }
}

QPixmap GlassPicture(const AppContext& context, std::string_view file)
{
    const auto path = FindFileIgnoringCase(context.folder(), file);
    if (!path)
        return {};
    return QPixmap(QString::fromStdString(path->string()));
}

void FillGlassList(QComboBox* combo)
{
    for (const GlassType& g : kGlassTypes)
        combo->addItem(Caption(g.menuName));
    // Index -1 leaves nothing chosen; each window then sets the row it wants.
    combo->setCurrentIndex(-1);
}

}  // namespace pottiva::drinkkit
