/*
 * Keeps list widgets in one case-insensitive, locale-aware order from a single shared collator.
 * InsertSorted binary-searches for the slot after any equal items. FillSorted stable-sorts a whole
 * list before adding it.
 */
#include "app/sortorder.h"

#include <QCollator>
#include <QListWidget>
#include <algorithm>

namespace pottiva {

const QCollator& ListCollator()
{
    // Built once on first use, with the default locale of that moment.
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

int InsertSorted(QListWidget* list, QListWidgetItem* item)
{
    const QCollator& collator = ListCollator();
    int low = 0;
    int high = list->count();
    while (low < high) {
        const int mid = (low + high) / 2;
        // An equal comparison moves low past the match, so a new item goes after its equals. For
        // example, inserting "b" into a, B, c gives row 2.
        if (collator.compare(item->text(), list->item(mid)->text()) < 0)
            high = mid;
        else
            low = mid + 1;
    }
    list->insertItem(low, item);
    return low;
}

int InsertSorted(QListWidget* list, const QString& text)
{
    // The list takes ownership of the new item.
    return InsertSorted(list, new QListWidgetItem(text));
}

void FillSorted(QListWidget* list, QStringList items)
{
    const QCollator& collator = ListCollator();
    std::stable_sort(items.begin(), items.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    list->addItems(items);
}

}  // namespace pottiva
