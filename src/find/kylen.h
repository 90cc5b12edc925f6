#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/appcontext.h"
#include "app/windowkeys.h"
#include "data/textfile.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace pottiva {

class FridgeScan;

// The fridge: tick what is at home, and the window lists the recipes of the
// open cookbook whose every recognised ingredient is ticked. What is ticked
// can be saved to a fridge file ("*.kyl") and loaded again.
class kylen final : public QWidget {
    Q_OBJECT

public:
    explicit kylen(AppContext& context, QWidget* parent = nullptr);
    ~kylen() override;

    void search();
    void saveFridge();
    void openFridge();
    void untickAll();
    void openResult();

    bool searching() const { return m_scan != nullptr; }
    // The entries ticked as at home, as the vocabulary spells them.
    std::vector<std::string> tickedEntries() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void load();
    void searchStep();
    void showProgress();
    void endSearch();
    void setSearching(bool on);
    void leave();
    bool lookAtBook();

    AppContext& m_ctx;
    CookbookMenuHold* m_menuHold = nullptr;
    std::string m_file;  // the cookbook the window opened on
    std::size_t m_recipeCount = 0;
    ChangeWatch m_watch;  // the cookbook as it was counted and searched
    std::unique_ptr<FridgeScan> m_scan;
    QTimer* m_stepTimer = nullptr;
    bool m_waitCursor = false;
    bool m_left = false;  // closed: the work file is gone and the menu given back

    QWidget* m_leftPanel = nullptr;  // the ingredient list and its buttons
    QListWidget* m_pantry = nullptr;  // List1
    QPushButton* m_load = nullptr;  // Command6
    QPushButton* m_save = nullptr;  // Command7
    QPushButton* m_untick = nullptr;  // Command2
    QPushButton* m_search = nullptr;  // Command3
    QListWidget* m_results = nullptr;  // List3
    QPushButton* m_open = nullptr;  // Command9
    QPushButton* m_close = nullptr;  // Command4
    QPushButton* m_help = nullptr;  // Command11
    QPushButton* m_export = nullptr;  // Command12
    QWidget* m_progress = nullptr;  // Picture2
    QProgressBar* m_bar = nullptr;
    QLabel* m_status = nullptr;
};

}  // namespace pottiva
