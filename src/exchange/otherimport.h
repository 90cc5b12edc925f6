#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "app/appcontext.h"
#include "app/windowkeys.h"

class QLabel;
class QProgressBar;
class QThread;

namespace pottiva {

// "Import from another program...": asks for the file another recipe
// program exported (MasterCook, RecipeML, Paprika, a recipe manager's JSON
// or zip), then for the cookbook that receives its recipes, through the
// destination chooser.
void StartOtherProgramImport(AppContext& context);
// Once the chooser has set the destination: the import of the chosen file,
// in the window below.
void RunOtherProgramImport(AppContext& context);

namespace gui {

// The wait while another program's file is read and its recipes written:
// the work runs on a worker thread that touches no widget, so the window
// stays painted. The recipes go into the cookbook in one write, so the work
// is not stopped halfway: the window cannot be closed until it ends. Then
// the result is shown, the window closes, an open recipe list is built
// anew and the new ingredients are offered.
class OtherProgramImport final : public QWidget {
    Q_OBJECT

public:
    OtherProgramImport(AppContext& context, const QString& file, std::string bookFile, const QString& bookTitle);
    ~OtherProgramImport() override;

    bool working() const { return m_thread != nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Job;

    // On the window's thread, once the worker has ended.
    void finished();

    AppContext& m_ctx;
    std::shared_ptr<Job> m_job;
    QThread* m_thread = nullptr;
    CookbookMenuHold* m_menuHold = nullptr;
    QLabel* m_label = nullptr;  // Label1
    QProgressBar* m_bar = nullptr;  // ProgressBar1
};

}  // namespace gui
}  // namespace pottiva
