/*
 * Builds the main frame: a child-window area with the context its windows share, the menus, a
 * banner strip with the home page address and the window registry, then reads which cookbook is
 * open and shows the welcome screen. A request to import starts a short single-shot timer whose
 * timeout opens the import chooser, so the window opens from the event loop after the request has
 * returned. Closing passes three checks in order: open message boxes are cancelled and the close
 * retried, unsaved typed work is settled, then the session is saved and the child windows closed,
 * once.
 */
#include "app/huvud.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/om.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "app/typedwork.h"
#include "app/welcome.h"
#include "app/windows.h"
#include "data/catalogue.h"
#include "data/folderlock.h"
#include "data/session.h"

namespace pottiva {

namespace {

// A label that acts on a click, for the home page address in the strip.
class AddressLabel final : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        // The base handling runs first; with no onClick set a click does nothing more.
        if (onClick)
            onClick();
    }
};

// How soon a close that waited for boxes to go looks again.
constexpr int kCloseRetryMs = 20;

// Settings that fail to load leave the defaults of AppState in place; the folder and shipped paths
// are copied either way.
AppState InitialState(const ProgramFolders& folder)
{
    AppState s;
    s.folder = folder.folder;
    s.shipped = folder.shipped;
    auto settings = LoadSettings(s.folder);
    if (settings)
        s.settings = *settings;
    return s;
}

}  // namespace

Huvud::Huvud(const ProgramFolders& folder, Desktop& desktop, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Huvud"));
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("MDIClient"));
    m_area->setBackground(QColor(0x80, 0x80, 0x80));
    setCentralWidget(m_area);
    // The context exists before the menus and the strip are built, as both read its state and
    // connect to its signals.
    m_context = std::make_unique<AppContext>(InitialState(folder), desktop, m_area);

    m_importTimer = new QTimer(this);
    m_importTimer->setObjectName(QStringLiteral("Timer1"));
    m_importTimer->setInterval(10);
    m_importTimer->setSingleShot(true);
    // Starting a running timer restarts it, so several requests within 10 ms open the chooser
    // once.
    connect(m_context.get(), &AppContext::importRequested, m_importTimer, qOverload<>(&QTimer::start));
    // The chooser serves the Meal-Master import and the import of another
    // program's file, which has its file already.
    connect(m_importTimer, &QTimer::timeout, this, [this] {
        // The Meal-Master menu item clears otherProgramFile before it opens its window, so an
        // empty name here means a Meal-Master import.
        m_context->open(m_context->state().otherProgramFile.empty() ? window::MealMasterImport
                                                                    : window::OtherProgramImportRun);
    });

    buildMenus();
    buildToolbarStrip();
    RegisterWindows(*m_context);

    // Load: hide "&Filter", set the caption, read the open cookbook, show the
    // welcome screen.
    m_filterMenu->menuAction()->setVisible(false);
    setWindowTitle(QStringLiteral("Pottiva 99"));
    loadSession();
    m_context->show<welcome>()->placeOnScreen(Tw(m_strip->height()));
}

Huvud::~Huvud()
{
    // Child windows talk to the context while they close.
    m_area->closeAllSubWindows();
}

// Searches every child by object name, so any action made by buildMenus is found under the name
// passed to add; null when none matches.
QAction* Huvud::action(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

void Huvud::buildMenus()
{
    // Every action gets an object name for action() to find; an empty key sequence sets no
    // shortcut and an empty slot connects nothing.
    auto add = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& key,
                      std::function<void()> slot) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        if (slot)
            connect(a, &QAction::triggered, this, std::move(slot));
        return a;
    };
    AppContext& ctx = *m_context;

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    add(file, "mnuOpen", QStringLiteral("&Open Database"), QKeySequence(Qt::CTRL | Qt::Key_W),
        [this] { openDatabase(); });
    add(file, "mnuInfo", QStringLiteral("&Info about database..."), {}, [this] { showInfo(); });
    file->addSeparator();
    add(file, "mnuBackup", QStringLiteral("&Backup..."), {}, [&ctx] { ctx.open(window::frmBackup); });
    file->addSeparator();
    m_tips = add(file, "mnuTips", QStringLiteral("&Tips at startup"), {}, {});
    m_tips->setCheckable(true);
    m_tips->setChecked(false);
    m_tips->setEnabled(false);
    add(file, "mnuViewTips", QStringLiteral("&View tips now"), {}, {})->setEnabled(false);
    file->addSeparator();
    add(file, "mnuExit", QStringLiteral("&Exit"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] { close(); });

    m_cookbookMenu = menuBar()->addMenu(QStringLiteral("&Cookbook"));
    m_cookbookMenu->setObjectName(QStringLiteral("mnuCookbook"));
    add(m_cookbookMenu, "mnuMealMaster", QStringLiteral("&Import from Meal Master..."), {}, [&ctx] {
        ctx.state().otherProgramFile.clear();
        ctx.open(window::frmWhereImport);
    });
    add(m_cookbookMenu, "mnuWebPage", QStringLiteral("Import from &web page..."), {},
        [&ctx] { ctx.open(window::WebImport); });
    add(m_cookbookMenu, "mnuOtherProgram", QStringLiteral("Import from &another program..."), {},
        [&ctx] { ctx.open(window::OtherProgramImport); });
    m_cookbookMenu->addSeparator();
    add(m_cookbookMenu, "mnuCookbooks", QStringLiteral("&Cookbooks..."), {}, [&ctx] { ctx.open(window::Valj); });
    add(m_cookbookMenu, "mnuImport", QStringLiteral("&Import cookbook..."), QKeySequence(Qt::CTRL | Qt::Key_I),
        [&ctx] { ctx.open(window::ImportCookbook); });
    add(m_cookbookMenu, "mnuExportMealMaster", QStringLiteral("E&xport cookbook as Meal-Master..."), {},
        [&ctx] { ctx.open(window::MealMasterExportBook); });
    m_cookbookMenu->addSeparator();
    add(m_cookbookMenu, "mnuFridge", QStringLiteral("&Edit fridge-database..."), {},
        [&ctx] { ctx.open(window::listan); });
    // The whole Cookbook menu is enabled or disabled by the context's signal.
    connect(&ctx, &AppContext::cookbookMenuEnabledChanged, m_cookbookMenu, &QMenu::setEnabled);

    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
    m_windowMenu->setObjectName(QStringLiteral("mnuWindow"));
    // The list is rebuilt on each opening, so it matches the child windows open at that moment and
    // checks the active one.
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] {
        m_windowMenu->clear();
        for (QMdiSubWindow* sub : m_area->subWindowList()) {
            QAction* a = m_windowMenu->addAction(sub->windowTitle());
            a->setCheckable(true);
            a->setChecked(sub == m_area->activeSubWindow());
            // With the child window as context, the connection is dropped if that window is
            // deleted while the menu is up.
            connect(a, &QAction::triggered, sub, [this, sub] {
                sub->showNormal();
                m_area->setActiveSubWindow(sub);
            });
        }
    });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&?"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    add(help, "mnuContent", QStringLiteral("&Content..."), QKeySequence(Qt::Key_F1),
        [&ctx] { ctx.openHelp(QStringLiteral("index.html")); });
    add(help, "mnuWebsite", QStringLiteral("&Pottiva's website"), {}, [this] { openHomePage(); });
    help->addSeparator();
    add(help, "mnuAbout", QStringLiteral("&About..."), QKeySequence(Qt::CTRL | Qt::Key_O), [&ctx] { ctx.show<om>(); });

    m_filterMenu = menuBar()->addMenu(QStringLiteral("&Filter"));
    m_filterMenu->setObjectName(QStringLiteral("mnuFilter"));
    // The context fills the Filter menu; the constructor hides it right after this.
    ctx.setFilterMenu(m_filterMenu);
}

void Huvud::buildToolbarStrip()
{
    m_strip = new QToolBar(this);
    m_strip->setObjectName(QStringLiteral("Picture1"));
    m_strip->setMovable(false);
    m_strip->setFloatable(false);
    m_strip->setContextMenuPolicy(Qt::PreventContextMenu);
    m_strip->setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px; }"));
    m_strip->setFixedHeight(Px(255));

    auto* band = new QWidget(m_strip);
    band->setFixedHeight(Px(255));
    band->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_banner = new QLabel(band);
    m_banner->setObjectName(QStringLiteral("Image1"));
    m_banner->setScaledContents(true);
    m_banner->setAccessibleName(QStringLiteral("Pottiva"));
    QPixmap banner(m_context->path(QStringLiteral("banner.gif")));
    // A missing banner.gif leaves a plain dark brown band under the white address text.
    if (!banner.isNull())
        m_banner->setPixmap(banner);
    else
        m_banner->setStyleSheet(QStringLiteral("background: #5a2d0c;"));

    auto* label = new AddressLabel(band);
    label->setObjectName(QStringLiteral("Label1"));
    label->setText(QString::fromStdString(m_context->state().settings.homePageUrl));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    f.setItalic(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(QStringLiteral("Click here to visit Pottiva's homepage!"));
    // The label takes its text's size here, which layoutForState needs to centre it.
    label->adjustSize();
    label->onClick = [this] { openHomePage(); };
    m_homeLabel = label;
    m_strip->addWidget(band);
    addToolBar(Qt::TopToolBarArea, m_strip);
}

void Huvud::loadSession()
{
    AppState& s = m_context->state();
    // A found book becomes the current file; otherwise the user is told and currentFile keeps the
    // value InitialState left.
    if (auto current = CurrentBook(s.folder)) {
        s.currentFile = *current;
        return;
    }
    m_context->desktop().message(
        this,
        QStringLiteral("Pottiva cannot find its list of cookbooks (\"bocker.txt\") in the program folder %1, so no "
                       "cookbook is open. Please reinstall the program files or copy a backup of \"bocker.txt\" "
                       "and your cookbooks back into that folder.")
            .arg(QString::fromStdString(s.folder.string())),
        QStringLiteral("Error"), Desktop::Icon::Critical, true);
}

bool Huvud::saveSession()
{
    const AppState& s = m_context->state();
    // Line 1 as it stands when written, so read and written under one lock:
    // the command line may have chosen another book meanwhile. The lock is
    // let go before any message.
    const auto saveUnderLock = [&]() -> Result<void> {
        auto lock = FolderLock::acquire(s.folder);
        if (!lock)
            return lock.error();
        auto lines = ReadSessionLines(s.folder);
        std::string line1 = lines && lines->lineCount >= 1 && !lines->line1.empty() ? lines->line1 : s.currentFile;
        return WriteSession(s.folder, SessionSettings{line1, m_tips->isChecked()});
    };
    const auto written = saveUnderLock();
    if (!written) {
        m_context->desktop().message(
            this,
            QStringLiteral("The session settings could not be saved: %1").arg(FromMessage(written.error().message)),
            QStringLiteral("Error"), Desktop::Icon::Exclamation, true);
        return false;
    }
    return true;
}

bool Huvud::typedWorkSettled()
{
    // Guarded pointers, as a save pressed in one window may close and delete it, or another,
    // before the loop reaches it.
    QList<QPointer<QWidget>> unsaved;
    for (QMdiSubWindow* frame : m_area->subWindowList()) {
        if (frame->widget() != nullptr && HasUnsavedWork(frame->widget()))
            unsaved.append(frame->widget());
    }
    if (unsaved.isEmpty())
        return true;
    const auto answer = m_context->desktop().askToSave(
        this, QStringLiteral("A recipe or drink you have typed has not been saved. Save the changes before quitting?"),
        QStringLiteral("Pottiva"));
    // Cancel keeps the program running; Discard quits without saving; any other answer presses
    // each window's save button in turn.
    if (answer == Desktop::SaveAnswer::Cancel)
        return false;
    if (answer == Desktop::SaveAnswer::Discard)
        return true;
    for (const QPointer<QWidget>& w : unsaved) {
        if (w == nullptr)
            continue;
        // A window with no save button or a disabled one is not pressed, and then stops the quit
        // if it still holds unsaved work.
        if (QAbstractButton* save = SaveButtonOf(w); save != nullptr && save->isEnabled())
            save->click();
        // A save that was refused has said why and left its window open:
        // the program stays with it.
        if (w != nullptr && HasUnsavedWork(w))
            return false;
    }
    return true;
}

void Huvud::closeEvent(QCloseEvent* event)
{
    Desktop& desktop = m_context->desktop();
    if (!m_exiting && desktop.boxUp()) {
        // A window waits inside the box for its answer: deleting the window
        // now would pull its code out from under it (and the box with it).
        // The boxes are cancelled first and the frame closes once the
        // windows' code has returned from them.
        event->ignore();
        desktop.closeBoxes();
        // The retried close runs every check again, so it repeats every 20 ms while a box stays
        // up.
        QTimer::singleShot(kCloseRetryMs, this, [this] { close(); });
        return;
    }
    if (!m_exiting && !typedWorkSettled()) {
        event->ignore();
        return;
    }
    // Once m_exiting is set, any later close event is accepted at once without the box or
    // unsaved-work checks, and the session is written only this one time.
    if (!m_exiting) {
        m_exiting = true;
        // A failed save has shown its own message; the frame closes anyway.
        saveSession();
        // Every child window closes without further questions.
        m_area->closeAllSubWindows();
    }
    event->accept();
}

void Huvud::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutForState();
}

void Huvud::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        layoutForState();
}

// Runs on every resize and window state change; before buildToolbarStrip has made the banner there
// is nothing to place.
void Huvud::layoutForState()
{
    if (m_banner == nullptr)
        return;
    // The banner spans the inner width; the address sits in the middle.
    m_banner->setGeometry(0, 0, width(), Px(255));
    // The address is centred on the frame's outer width: a frame 800 wide and a label 200 wide put
    // it at x 300.
    m_homeLabel->move((frameGeometry().width() - m_homeLabel->width()) / 2, (Px(255) - m_homeLabel->height()) / 2);
    if (isMinimized())
        return;
    auto* w = m_context->find<welcome>();
    if (w == nullptr)
        return;
    QSize size = frameGeometry().size();
    // Maximized or full screen, the welcome screen is sized to the whole screen rather than to the
    // frame.
    if (isMaximized() || isFullScreen()) {
        if (const QScreen* screen = this->screen())
            size = screen->size();
    }
    w->setFrameSize(size);
}

void Huvud::openDatabase()
{
    Desktop& d = m_context->desktop();
    const bool yes = d.question(this,
                                QStringLiteral("WARNING! This requires good knowledge about programming. Editing the "
                                               "datbase may cause severe damage to the cookbook."),
                                QStringLiteral("Open"), Desktop::Icon::Critical);
    if (!yes)
        return;
    const QString file = m_context->path(FromFile(m_context->state().currentFile));
    // The editor as the settings name it now: the owner may have changed it
    // since the program started.
    std::string& editor = m_context->state().settings.textEditor;
    // If the settings cannot be read again, the editor read at start is used.
    if (auto settings = LoadSettings(m_context->folder()))
        editor = settings->textEditor;
    QString error;
    // On failure startEditor fills error, which is shown unchanged.
    if (!d.startEditor(QString::fromStdString(editor), file, &error))
        d.message(this, error, QStringLiteral("Error"), Desktop::Icon::Exclamation, true);
}

QString Huvud::databaseInfo() const
{
    const QString name = FromFile(m_context->state().currentFile);
    const QFileInfo info(m_context->path(name));
    // A path that exists but is a folder counts as missing too.
    if (!info.exists() || !info.isFile())
        return QStringLiteral("The cookbook file %1 is missing from the program folder.").arg(name.toUpper());
    const QDateTime saved = info.lastModified();
    // Gives, for a file book.txt of 2048 bytes, "BOOK.TXT was saved " then the long local date, ",
    // at 14:05:09.  Its size is 2048 bytes.".
    return name.toUpper() + QStringLiteral(" was saved ") + QLocale().toString(saved.date(), QLocale::LongFormat)
           + QStringLiteral(", at ") + saved.time().toString(QStringLiteral("hh:mm:ss"))
           + QStringLiteral(".  Its size is ") + QString::number(info.size()) + QStringLiteral(" bytes.");
}

void Huvud::showInfo()
{
    m_context->desktop().message(this, databaseInfo(), QStringLiteral("Info"), Desktop::Icon::Exclamation);
}

void Huvud::openHomePage()
{
    m_context->openAddress(this, m_context->state().settings.homePageUrl, QStringLiteral("Pottiva's website"));
}

}  // namespace pottiva
