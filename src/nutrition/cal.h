#pragma once

#include <QWidget>
#include <array>

#include "app/appcontext.h"
#include "nutrition/calculator.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace pottiva {

// The calorie calculator: ingredients of the nutrition table with amounts in
// grams make a meal, and the ten totals of its values are shown.
class cal final : public QWidget {
    Q_OBJECT

public:
    explicit cal(AppContext& context, QWidget* parent = nullptr);

    const Meal& meal() const { return m_meal; }

    // "Add", "Delete", "Clear" and the hidden "Räkna!".
    void add();
    void remove();
    void clear();
    void recalculate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void loadNames();
    // The key rule of the amount box, for text typed or entered by an
    // input method: a refused character is answered, and the box is emptied
    // shortly after.
    void judgeAmountText(const QString& text);
    // Keys of the amount box that belong to the ingredient list: answers
    // whether the list took it.
    bool passToIngredients(const QKeyEvent* key);
    void showEmptyTotals();
    void selectEntry(int row);

    AppContext& m_ctx;
    Meal m_meal;

    QListWidget* m_ingredients = nullptr;  // List1
    QLineEdit* m_amount = nullptr;  // Text1
    QPushButton* m_add = nullptr;  // Command1
    QListWidget* m_names = nullptr;  // List2
    QListWidget* m_amounts = nullptr;  // List3
    QPushButton* m_delete = nullptr;  // Command2
    QPushButton* m_clear = nullptr;  // Command3
    QPushButton* m_count = nullptr;  // Command4, hidden
    QPushButton* m_close = nullptr;  // Command5
    QPushButton* m_help = nullptr;  // Command6
    std::array<QLabel*, kNutritionValueCount> m_totals{};  // Label6 ... Label15
    QTimer* m_clearAmount = nullptr;  // Timer1
    bool m_syncing = false;
};

}  // namespace pottiva
