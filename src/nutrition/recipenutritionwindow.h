#pragma once

#include <QWidget>

#include "app/appcontext.h"

class QLabel;
class QListWidget;
class QTableWidget;

namespace pottiva {

// What the recipe the view shows holds: the ten totals of the calorie
// calculator for the whole recipe and per serving, and the ingredient lines
// not counted, with why.
class RecipeNutrition final : public QWidget {
    Q_OBJECT

public:
    explicit RecipeNutrition(AppContext& context, QWidget* parent = nullptr);

    // Opens the window, or brings it to the front, on the recipe and the
    // servings the state names for it.
    static void open(AppContext& context);

    // Counts the recipe named for it again and fills the window.
    void recount();

private:
    void buildControls();

    AppContext& m_ctx;
    QLabel* m_heading = nullptr;
    QTableWidget* m_totals = nullptr;
    QLabel* m_notCountedLabel = nullptr;
    QListWidget* m_notCounted = nullptr;
};

}  // namespace pottiva
