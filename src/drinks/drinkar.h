#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "app/appcontext.h"
#include "data/result.h"
#include "data/textfile.h"
#include "drinks/drinkfile.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;

namespace pottiva {

// The drinks window: the drinks of the drink file through the glass filter
// of the frame's "&Filter" menu, and the buttons that open, add, edit and
// delete them.
class drinkar final : public QWidget {
    Q_OBJECT

public:
    explicit drinkar(AppContext& context, QWidget* parent = nullptr);
    ~drinkar() override;

    // Refills the list and the count through the glass filter.
    void FillDrinkList();
    // Refills them with every drink of the file, the filter left as it is.
    void ListAllDrinks();
    // The selected drink as the file holds its name, if any.
    std::optional<std::string> selectedDrink() const;
    // The menu the filter button pops up.
    QMenu* filterMenu() const { return m_filter; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fill(const Result<DrinkList>& list, bool whenShown);
    void lookAtFile();
    void openDrink();
    void deleteDrink();
    void editDrink();
    void popUpFilter();
    void filterChosen(QAction* item);

    AppContext& m_ctx;
    QPointer<QMenu> m_filter;
    QLabel* m_picture = nullptr;  // GVBox1
    QListWidget* m_list = nullptr;  // List1
    QPushButton* m_open = nullptr;  // Command1
    QPushButton* m_add = nullptr;  // Command2
    QPushButton* m_delete = nullptr;  // Command5
    QPushButton* m_edit = nullptr;  // Command3
    QPushButton* m_filterButton = nullptr;  // Command7
    QPushButton* m_close = nullptr;  // Command4
    QLabel* m_count = nullptr;  // Label2
    QTimer* m_refill = nullptr;  // Timer1
    ChangeWatch m_watch;  // the drink file as the list was filled from it
    bool m_allShown = false;  // every drink listed, the filter left aside
};

}  // namespace pottiva
