#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/appcontext.h"
#include "app/windowkeys.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

namespace pottiva {

// "Import from web page...": asks for a web address or a saved page (an
// empty answer opens the file dialog) and imports its recipe into the open
// cookbook through the window below.
void StartWebImport(AppContext& context);

namespace gui {

// The wait for a web page: the fetch and the reading of the page run on a
// worker thread that touches no widget, so the window stays painted and
// "Cancel" is heard. Once the page is read the recipe is appended here,
// the result shown as the other imports show theirs, and the window closes.
// Cancelled, nothing is written and nothing said.
class WebImport final : public QWidget {
    Q_OBJECT

public:
    // `source` is a web address when `web`, else a file; `bookFile` the
    // cookbook to append to.
    WebImport(AppContext& context, const QString& source, bool web, std::string bookFile);
    ~WebImport() override;

    void cancel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Job;

    // On the window's thread, once the worker has ended.
    void finished();
    void stopWorker();
    void closeWindow();

    AppContext& m_ctx;
    std::string m_book;
    std::shared_ptr<Job> m_job;
    QThread* m_thread = nullptr;
    CookbookMenuHold* m_menuHold = nullptr;
    QLabel* m_label = nullptr;  // Label1
    QProgressBar* m_bar = nullptr;  // ProgressBar1
    QPushButton* m_cancel = nullptr;  // Command1
    bool m_done = false;
};

}  // namespace gui
}  // namespace pottiva
