#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "app/appcontext.h"
#include "data/textfile.h"
#include "find/recipesearch.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pottiva {

// The recipe search: recipes of the open cookbook of one dish type (or of
// every type), within a maximum cooking time, holding every ticked
// ingredient and every typed word. The window writes its index of the
// cookbook as it opens and searches through it.
class Sok final : public QWidget {
    Q_OBJECT

public:
    explicit Sok(AppContext& context, QWidget* parent = nullptr);

    void search();
    void clearIngredients();
    void openHit();
    void showHours();

private:
    void buildControls();
    void load();
    void run(const SearchCriteria& criteria);
    bool bookChanged();
    bool lookAtBook();

    AppContext& m_ctx;
    bool m_indexed = false;  // the index of this opening is written
    std::string m_watchedFile;  // the cookbook the index and the hits are of
    ChangeWatch m_watch;
    std::optional<SearchCriteria> m_lastSearch;  // what the hits were found by
    std::vector<std::string> m_types;  // after "(All types)" in the type list

    QComboBox* m_type = nullptr;  // combo1
    QComboBox* m_maxTime = nullptr;  // Combo2
    QPushButton* m_hours = nullptr;  // Command4
    QLineEdit* m_words = nullptr;  // Text1
    QListWidget* m_ingredients = nullptr;  // List2
    QPushButton* m_clear = nullptr;  // Command5
    QPushButton* m_search = nullptr;  // Command2
    QListWidget* m_hits = nullptr;  // List1
    QLabel* m_count = nullptr;  // Label2
    QPushButton* m_export = nullptr;  // Command6
    QPushButton* m_open = nullptr;  // Command1
    QPushButton* m_close = nullptr;  // Command3
};

}  // namespace pottiva
