#pragma once

#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "app/appcontext.h"
#include "data/recipebook.h"
#include "kitchen/arithmetic.h"
#include "kitchen/shopping.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

namespace pottiva {

// The shopping list: the ingredients of the recipes handed over (the weekly
// menu's dishes, names from the recipe list), the same ingredient added up,
// each recipe at the servings asked for. A line is ticked off when it is in
// the cupboard, or removed; what a fridge file or the open fridge window
// says is at home is taken off and named. "Print" and "Save..." take the
// lines that are neither ticked nor removed.
class frmShopping final : public QWidget {
    Q_OBJECT

public:
    explicit frmShopping(AppContext& context, QWidget* parent = nullptr);

    // Opens the window, or brings the open one to the front; either way it
    // takes the recipes just handed over in the state.
    static frmShopping* open(AppContext& context);

    // The lines as shown, ticked ones too; and those that would be printed
    // or saved (Windows-1252).
    QStringList shownLines() const;
    std::vector<std::string> listText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void loadVocabulary();
    void takeRecipes();
    void rebuild();
    void lineChanged(QListWidgetItem* item);
    void removeLine();
    void takeOffFile();
    void takeOffFridge();
    void updateFridgeButton();
    void print();
    void save();
    void closeWindow();

    AppContext& m_ctx;
    std::vector<Recipe> m_recipes;  // as they were when put on the list
    std::vector<std::string> m_vocabulary;  // in the fridge's order
    kitchen::GramsPerMl m_density;
    std::vector<std::string> m_atHome;  // every word taken off so far
    kitchen::ShoppingList m_list;  // as merged, before the user's removals
    // Lines the user ticked off or removed, by what they are made of, so
    // they stay so when the servings or what is at home change.
    std::set<std::string> m_ticked;
    std::set<std::string> m_removed;

    QListWidget* m_lines = nullptr;  // List1
    QLabel* m_servingsLabel = nullptr;  // Label2
    QSpinBox* m_servings = nullptr;  // Text1
    QPushButton* m_remove = nullptr;  // Command1
    QPushButton* m_atHomeFile = nullptr;  // Command2
    QPushButton* m_fridge = nullptr;  // Command3
    QPushButton* m_print = nullptr;  // Command4
    QPushButton* m_save = nullptr;  // Command5
    QPushButton* m_close = nullptr;  // Command6
    QLabel* m_note = nullptr;  // Label1: what was left out
};

}  // namespace pottiva
