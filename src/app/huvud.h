#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "app/appcontext.h"

class QAction;
class QMenu;
class QToolBar;

namespace pottiva {

// The main frame: menus, the toolbar strip, the child-window area, the
// session settings at start and at exit.
class Huvud final : public QMainWindow {
    Q_OBJECT

public:
    Huvud(const std::filesystem::path& folder, Desktop& desktop, QWidget* parent = nullptr);
    ~Huvud() override;

    AppContext& context() { return *m_context; }
    QMenu* cookbookMenu() const { return m_cookbookMenu; }
    QAction* action(const QString& objectName) const;
    QLabel* homePageLabel() const { return m_homeLabel; }
    QTimer* importTimer() const { return m_importTimer; }

    // The text of "&Info about database..." for the current cookbook, or an
    // explanation when the file is missing.
    QString databaseInfo() const;
    // Rewrites the session settings: line 1 as it stands, line 2 the tips flag.
    bool saveSession();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildToolbarStrip();
    void loadSession();
    void layoutForState();
    void openDatabase();
    void showInfo();
    void openHomePage();
    // False when quitting must wait: the user cancelled, or a save of typed
    // work was refused.
    bool typedWorkSettled();

    QMdiArea* m_area = nullptr;
    std::unique_ptr<AppContext> m_context;
    QMenu* m_cookbookMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_filterMenu = nullptr;
    QAction* m_tips = nullptr;
    QToolBar* m_strip = nullptr;
    QLabel* m_banner = nullptr;
    QLabel* m_homeLabel = nullptr;
    QTimer* m_importTimer = nullptr;
    bool m_exiting = false;
};

}  // namespace pottiva
