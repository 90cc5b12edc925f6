#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "app/appcontext.h"
#include "data/textfile.h"
#include "planning/compose.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace pottiva {

// The weekly menu: seven evenings with a suggested dish each. The user picks
// a day, says what kind of meal and which ingredients, and "Search" composes
// a suggestion for that day from the cookbook the window was opened on. A
// day's other candidates are a click on its "+" away; a suggestion opens in
// the recipe view; "Print report" prints the week, and "Shopping list" opens
// one list of what the week's dishes need. Nothing is saved.
class frmMenu final : public QWidget {
    Q_OBJECT

public:
    explicit frmMenu(AppContext& context, QWidget* parent = nullptr);

    // Every composition draws from `draw` instead of a generator seeded from
    // the time of day at each search.
    void useDraw(Draw draw) { m_draw = std::move(draw); }

    // Monday 0 … Sunday 6.
    std::size_t selectedDay() const { return m_selected; }
    // What the day's dish label shows, as the cookbook holds it.
    const std::string& suggestion(std::size_t day) const { return m_days[day].suggestion; }
    const std::vector<std::string>& candidates(std::size_t day) const { return m_days[day].candidates; }
    // The record the day's dish opens.
    RecipeRef dish(std::size_t day) const { return {m_file, m_days[day].suggestion, m_days[day].suggestionOccurrence}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Day {
        std::vector<std::string> candidates;
        std::vector<std::size_t> occurrences;  // which record of its name each candidate is
        std::string suggestion{kNothingYet};
        std::size_t suggestionOccurrence = 0;
    };

    void buildControls();
    void loadIngredients();
    void selectDay(std::size_t day);
    void search();
    void showDay(std::size_t day);
    void openCandidates(std::size_t day);
    void chooseCandidate(QListWidgetItem* item);
    void closeCandidates();
    void openSuggestion(std::size_t day);
    bool lookAtBook();
    void printReport();
    void openShoppingList();

    AppContext& m_ctx;
    std::string m_file;  // the cookbook the window composes from
    ChangeWatch m_watch;  // that cookbook as the days' dishes were found in it
    Draw m_draw;
    std::array<Day, 7> m_days;
    std::size_t m_selected = 0;
    std::size_t m_open = 0;  // the day whose candidates the pop-up shows
    std::vector<std::string> m_ingredients;  // List1's entries as "sok.txt" holds them

    QWidget* m_week = nullptr;  // Picture1
    std::array<QLabel*, 7> m_names{};  // klick(0..6)
    std::array<QLabel*, 7> m_dishes{};  // dagens(1..7)
    std::array<QLabel*, 7> m_plus{};  // plus(0..6)
    QWidget* m_highlight = nullptr;  // ram
    QListWidget* m_candidateList = nullptr;  // List3
    QGroupBox* m_frame = nullptr;  // Frame1
    QRadioButton* m_light = nullptr;  // Option1
    QRadioButton* m_casual = nullptr;  // Option2
    QRadioButton* m_special = nullptr;  // Option3
    QListWidget* m_ingredientList = nullptr;  // List1
    QPushButton* m_search = nullptr;  // Command5
    QPushButton* m_help = nullptr;  // Command6
    QPushButton* m_print = nullptr;  // Command1
    QPushButton* m_shopping = nullptr;  // Command3
    QPushButton* m_close = nullptr;  // Command2
};

}  // namespace pottiva
