#pragma once

// The order of the program's sorted lists.

#include <QString>
#include <QStringList>

class QCollator;
class QListWidget;
class QListWidgetItem;

namespace pottiva {

// The order of the program's sorted lists: alphabetical ignoring case, in the
// user's locale.
const QCollator& ListCollator();
// Inserts into a sorted list after every item that sorts alike, so equal
// items keep the order they came in. Returns the row the item took.
int InsertSorted(QListWidget* list, QListWidgetItem* item);
int InsertSorted(QListWidget* list, const QString& text);
// Fills an empty list at once, in the same order.
void FillSorted(QListWidget* list, QStringList items);

}  // namespace pottiva
