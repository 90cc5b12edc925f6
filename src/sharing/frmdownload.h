#pragma once

#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "app/appcontext.h"

class QAction;
class QLabel;
class QStatusBar;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace pottiva {

class FtpWorker;

// The download window: the news and the categories of the shared recipe
// server, the recipes of a category, and the copy of a chosen recipe into a
// cookbook. Its FTP calls run on a worker; the timers find the fetched index
// files once they are in place, and a fetch that ended without its file
// stops them.
class frmDownload final : public QWidget {
    Q_OBJECT

public:
    explicit frmDownload(AppContext& context, QWidget* parent = nullptr);
    ~frmDownload() override;

    // The destination chooser has set the book and the check flag: the
    // chosen recipe is fetched and merged on the next tick of `Timer1`.
    void startDownload();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void checkIndex();  // timercheck
    void getDirStructure();
    // `parent`: 0 for the root, else the number of the "#!" node above.
    void AddNode(const QString& text, const std::string& folder, int parent);
    void categoryChosen(QTreeWidgetItem* item);
    void checkCategory();  // Timer2
    void recipeChosen();
    void download();  // Timer1
    void merge(const std::string& name, const fs::path& fetched, const std::string& book, bool check);
    fs::path local(std::string_view name) const;
    void setStatus(const QString& text);
    // A call on the server failed: the status says what did not come, and
    // "Try again" connects anew.
    void failed(const QString& status);
    void tryAgain();

    AppContext& m_ctx;
    FtpWorker* m_ftp = nullptr;
    QToolBar* m_toolbar = nullptr;
    QAction* m_tryAgain = nullptr;  // shown once a call has failed  // Toolbar1
    QLabel* m_news = nullptr;  // Label8
    QTreeWidget* m_tree = nullptr;
    QTreeWidget* m_list = nullptr;
    QStatusBar* m_status = nullptr;
    QLabel* m_statusText = nullptr;  // its one panel
    QTimer* m_checkIndex = nullptr;  // timercheck
    QTimer* m_checkCategory = nullptr;  // Timer2
    QTimer* m_fetchRecipe = nullptr;  // Timer1
    QTreeWidgetItem* m_root = nullptr;
    // Per node number (the tag, from 1), the node and its folder on the server.
    std::vector<QTreeWidgetItem*> m_nodes;
    std::vector<std::string> m_folders;
    std::string m_category;  // the current category folder
    int m_categoryFetches = 0;  // asked for and not ended
    std::vector<std::string> m_vocabulary;  // List1
};

}  // namespace pottiva
