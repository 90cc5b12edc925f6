#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

#include "data/recipebook.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace pottiva {

class AppContext;

// The lists of the two finding windows keep each item's text as the files
// hold it beside the text they show, so what goes back to the logic is the
// file's bytes exactly.

// Fills an empty list in the program's sorted order; equal texts keep their
// order. `checkable` gives every item an empty check box.
void FillEntries(QListWidget* list, const std::vector<std::string>& entries, bool checkable);
// A list of recipes: each item also keeps which record of its name it is,
// so that opening it opens that record.
void FillRecipes(QListWidget* list, const std::vector<std::string>& names, const std::vector<std::size_t>& occurrences);
// The item's text as the file holds it.
std::string EntryBytes(const QListWidgetItem* item);
// Every item in list order, or only the ticked ones.
std::vector<std::string> AllEntries(const QListWidget* list);
std::vector<std::string> TickedEntries(const QListWidget* list);
void UntickAll(QListWidget* list);

// The selected item, if any.
QListWidgetItem* SelectedItem(const QListWidget* list);

// The first item that holds these bytes, if any.
QListWidgetItem* FindEntry(const QListWidget* list, const std::string& bytes);

// Shows the record an item of FillRecipes names, of the cookbook `book`, in
// the recipe view, captioned "Read recipe: " and its name.
void ShowRecipeFromList(AppContext& context, const std::string& book, const QListWidgetItem* item);

// The records a list of FillRecipes shows, in list order, of the cookbook `book`.
std::vector<RecipeRef> ListedRecipes(const QListWidget* list, const std::string& book);
// "Export...": the recipes of a result list written as a Meal-Master file.
// The button is enabled while the list holds any.
void ExportListedRecipes(AppContext& context, const QListWidget* list, const std::string& book);
void EnableWhileListed(QPushButton* button, QListWidget* list);

}  // namespace pottiva
