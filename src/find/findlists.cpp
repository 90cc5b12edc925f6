/*
 * Fills Qt list widgets whose rows show text converted from file bytes, while each row keeps those
 * bytes under Qt::UserRole; every reader here hands the stored bytes back rather than the shown
 * text. Fill sorts indices, not texts, so each row's text, bytes and occurrence come from the same
 * input position. Recipe lists also store an occurrence under a second role, which
 * ShowRecipeFromList and ListedRecipes turn into RecipeRef values placed in the shared state
 * before the recipe or export window opens.
 */
#include "find/findlists.h"

#include <QByteArray>
#include <QCollator>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <numeric>

#include "app/appcontext.h"
#include "app/checklist.h"
#include "app/qtext.h"
#include "app/sortorder.h"

namespace pottiva {

namespace {

// Second role, beside the bytes in Qt::UserRole; rows filled without occurrences lack it and read
// back as 0 through toULongLong.
constexpr int kOccurrenceRole = Qt::UserRole + 1;

void Fill(QListWidget* list, const std::vector<std::string>& entries, const std::vector<std::size_t>* occurrences,
          bool checkable)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    for (const std::string& e : entries)
        texts.append(FromFile(e));
    const QCollator& collator = ListCollator();
    // Sorting positions keeps entries[i] and occurrences[i] paired with texts[i]; stable_sort
    // keeps equal texts in input order, so two "Soup" entries at positions 3 and 7 are listed 3
    // before 7.
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return collator.compare(texts[static_cast<qsizetype>(a)], texts[static_cast<qsizetype>(b)]) < 0;
    });
    if (checkable)
        SpeakRowsAsCheckBoxes(list);
    // Painting stays off while items are added, so the list is repainted once at the end rather
    // than once per item.
    list->setUpdatesEnabled(false);
    for (std::size_t i : order) {
        auto* item = new QListWidgetItem(texts[static_cast<qsizetype>(i)]);
        item->setData(Qt::UserRole, QByteArray::fromStdString(entries[i]));
        // An occurrences vector shorter than entries leaves the later rows without the role, so
        // they later read as occurrence 0.
        if (occurrences != nullptr && i < occurrences->size())
            item->setData(kOccurrenceRole, QVariant::fromValue(static_cast<qulonglong>((*occurrences)[i])));
        if (checkable) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        list->addItem(item);
    }
    list->setUpdatesEnabled(true);
}

}  // namespace

void FillEntries(QListWidget* list, const std::vector<std::string>& entries, bool checkable)
{
    Fill(list, entries, nullptr, checkable);
}

void FillRecipes(QListWidget* list, const std::vector<std::string>& names, const std::vector<std::size_t>& occurrences)
{
    Fill(list, names, &occurrences, false);
}

std::string EntryBytes(const QListWidgetItem* item)
{
    return item->data(Qt::UserRole).toByteArray().toStdString();
}

std::vector<std::string> AllEntries(const QListWidget* list)
{
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i)
        out.push_back(EntryBytes(list->item(i)));
    return out;
}

std::vector<std::string> TickedEntries(const QListWidget* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            out.push_back(EntryBytes(list->item(i)));
    }
    return out;
}

void UntickAll(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Unchecked);
}

QListWidgetItem* SelectedItem(const QListWidget* list)
{
    const auto selected = list->selectedItems();
    // Only the first selected item is returned, whatever the list's selection mode.
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

QListWidgetItem* FindEntry(const QListWidget* list, const std::string& bytes)
{
    for (int i = 0; i < list->count(); ++i) {
        // Compares stored bytes, not shown text; with duplicate bytes the earliest row in list
        // order wins.
        if (EntryBytes(list->item(i)) == bytes)
            return list->item(i);
    }
    return nullptr;
}

void ShowRecipeFromList(AppContext& context, const std::string& book, const QListWidgetItem* item)
{
    // The occurrence comes from kOccurrenceRole; a row filled by FillEntries has none and gives 0.
    context.state().recipeToShow =
        RecipeRef{book, EntryBytes(item), static_cast<std::size_t>(item->data(kOccurrenceRole).toULongLong())};
    context.open(window::Visa);
}

std::vector<RecipeRef> ListedRecipes(const QListWidget* list, const std::string& book)
{
    std::vector<RecipeRef> out;
    out.reserve(static_cast<std::size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        out.push_back(
            RecipeRef{book, EntryBytes(item), static_cast<std::size_t>(item->data(kOccurrenceRole).toULongLong())});
    }
    return out;
}

void ExportListedRecipes(AppContext& context, const QListWidget* list, const std::string& book)
{
    // An empty list only beeps: the shared state keeps its previous recipesToExport and no window
    // opens.
    if (list->count() == 0) {
        context.desktop().beep();
        return;
    }
    context.state().recipesToExport = ListedRecipes(list, book);
    context.open(window::MealMasterExport);
}

void EnableWhileListed(QPushButton* button, QListWidget* list)
{
    // The lambda holds raw pointers; connecting with button as context drops the connections once
    // the button is destroyed.
    const auto follow = [button, list] { button->setEnabled(list->count() > 0); };
    QAbstractItemModel* model = list->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, button, follow);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, button, follow);
    QObject::connect(model, &QAbstractItemModel::modelReset, button, follow);
    // Signals report only later changes, so the current count is applied once here.
    follow();
}

}  // namespace pottiva
