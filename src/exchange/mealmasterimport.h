#pragma once

#include <QWidget>
#include <memory>

#include "app/appcontext.h"
#include "app/windowkeys.h"
#include "exchange/mealmaster.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace pottiva {

// Asks for the Meal-Master file and starts its import into the destination
// book that the destination chooser set; the import then runs in the
// progress window below. A file that is not Meal-Master, or a destination
// that cannot take the recipes, is reported and nothing is written.
void StartMealMasterImport(AppContext& context);

namespace gui {

// The progress of a Meal-Master import: the job runs a step at a time
// from a timer, so the window stays painted and "Cancel" is heard. What was
// imported when it is cancelled stays, every recipe of it whole. (The
// window is named as the import it shows; the logic's job of the same name
// is pottiva::MealMasterImport.)
class MealMasterImport final : public QWidget {
    Q_OBJECT

public:
    MealMasterImport(AppContext& context, std::unique_ptr<pottiva::MealMasterImport> job, const QString& bookTitle);
    ~MealMasterImport() override;

    // "Cancel": stops between two steps and reports what was imported.
    void cancel();
    bool finished() const { return m_finished; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void tick();
    void showProgress(const MealMasterProgress& progress);
    // Writes what waits, tells the user how it went, closes the window and
    // reloads an open recipe list.
    void end(bool closing);

    AppContext& m_ctx;
    std::unique_ptr<pottiva::MealMasterImport> m_job;
    CookbookMenuHold* m_menuHold = nullptr;
    QLabel* m_book = nullptr;  // Label1
    QProgressBar* m_bar = nullptr;  // ProgressBar1
    QLabel* m_count = nullptr;  // Label2
    QPushButton* m_cancel = nullptr;  // Command1
    QTimer* m_steps = nullptr;  // Timer1
    bool m_finished = false;
};

}  // namespace gui
}  // namespace pottiva
