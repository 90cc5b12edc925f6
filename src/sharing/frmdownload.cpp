/*
 * Downloads published recipes into the app folder and merges them into a cookbook. start deletes
 * the old network index and connects through an FtpWorker; once connected it fetches the index,
 * and a one-second timer polls for the file before getDirStructure fills the news and the category
 * tree. Choosing a category deletes the category index and fetches it afresh, and a second timer
 * fills the recipe list when it arrives. Choosing a recipe opens the destination window;
 * startDownload arms a 100 ms timer whose tick runs download, and merge puts the fetched file into
 * the chosen cookbook. Files count as arrived when present and not empty.
 */
#include "sharing/frmdownload.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <system_error>

#include "app/messages.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "data/catalogue.h"
#include "data/recipebook.h"
#include "data/sidefiles.h"
#include "edit/frmadd.h"
#include "network/curlftpclient.h"
#include "sharing/ftpworker.h"
#include "sharing/netdownload.h"
#include "sharing/netindex.h"

namespace pottiva {

namespace {

// On a category node the tag is its 1-based number in m_nodes and m_folders.
constexpr int kTagRole = Qt::UserRole;  // the node's number, "Root" on the root
// Kept as raw bytes, so the name and stamp reach the server again exactly as sent, without passing
// through QString.
constexpr int kBytesRole = Qt::UserRole + 1;  // the name and the stamp as the server sent them

// The pictures of the tree's picture list: 1 the chosen category, 2 the
// others, 3 the root.
QIcon TreePicture(const QWidget* w, int index)
{
    // Any index other than 1 or 2 gives the root's picture.
    switch (index) {
    case 1: return w->style()->standardIcon(QStyle::SP_DirOpenIcon);
    case 2: return w->style()->standardIcon(QStyle::SP_DirClosedIcon);
    default: return w->style()->standardIcon(QStyle::SP_DriveNetIcon);
    }
}

// A fetched file counts once it is there with something in it; the session
// writes it under another name and renames it when it is complete.
bool Arrived(const fs::path& path)
{
    // The error_code form turns a missing file into "not arrived" instead of an exception.
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return !ec && size > 0;
}

void Remove(const fs::path& path)
{
    std::error_code ec;
    // A file that is not there is no error here.
    fs::remove(path, ec);
}

std::string Bytes(const QVariant& v)
{
    const QByteArray b = v.toByteArray();
    // Copied byte for byte, zero bytes included.
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

QVariant Data(const std::string& bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

frmDownload::frmDownload(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("Download recipes"));
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setProperty("centerAbove", 400);
    resize(Px(9600), Px(6600));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Px(60));

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(24, 24));
    QAction* close =
        m_toolbar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("  Close  "));
    close->setObjectName(QStringLiteral("Toolbar1(1)"));
    // The caption keeps its spaces on the button.
    close->setIconText(close->text());
    if (QWidget* button = m_toolbar->widgetForAction(close)) {
        button->setObjectName(QStringLiteral("Toolbar1(1)"));
        button->setFocusPolicy(Qt::StrongFocus);
    }
    // Kept for the tab order set at the end.
    QWidget* closeButton = m_toolbar->widgetForAction(close);
    m_tryAgain = m_toolbar->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Try again"));
    m_tryAgain->setObjectName(QStringLiteral("Toolbar1(2)"));
    if (QWidget* button = m_toolbar->widgetForAction(m_tryAgain)) {
        button->setObjectName(QStringLiteral("Toolbar1(2)"));
        button->setFocusPolicy(Qt::StrongFocus);
    }
    // Shown only by failed, hidden again by tryAgain.
    m_tryAgain->setVisible(false);
    connect(m_tryAgain, &QAction::triggered, this, &frmDownload::tryAgain);
    connect(close, &QAction::triggered, this, [this] {
        if (QMdiSubWindow* frame = FrameOf(this))
            frame->close();
        else
            QWidget::close();
    });

    // The picture strip with the news.
    auto* strip = new QFrame(m_toolbar);
    strip->setObjectName(QStringLiteral("Picture1"));
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setAutoFillBackground(true);
    QPalette stripColors = strip->palette();
    stripColors.setColor(QPalette::Window, QColor(255, 255, 225));
    strip->setPalette(stripColors);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(Px(60), Px(30), Px(60), Px(30));
    stripLayout->setSpacing(0);
    auto* heading = new QLabel(QStringLiteral("Messages"), strip);
    heading->setObjectName(QStringLiteral("Label7"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_news = new QLabel(QStringLiteral("Please wait while connecting ..."), strip);
    m_news->setObjectName(QStringLiteral("Label8"));
    // What the server says is shown as it is, never as markup.
    m_news->setTextFormat(Qt::PlainText);
    m_news->setWordWrap(true);
    m_news->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette blue = m_news->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 128));
    m_news->setPalette(blue);
    stripLayout->addWidget(heading);
    stripLayout->addWidget(m_news, 1);
    strip->setMinimumHeight(Px(900));
    strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(strip);
    layout->addWidget(m_toolbar);

    auto* panes = new QHBoxLayout;
    panes->setContentsMargins(Px(120), 0, Px(120), 0);
    panes->setSpacing(Px(120));
    auto* left = new QVBoxLayout;
    auto* dirs = new QLabel(QStringLiteral("Directories"), this);
    dirs->setObjectName(QStringLiteral("Label1"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setFocusPolicy(Qt::StrongFocus);
    m_tree->setExpandsOnDoubleClick(false);
    dirs->setBuddy(m_tree);
    m_tree->setAccessibleName(QStringLiteral("Directories"));
    left->addWidget(dirs);
    left->addWidget(m_tree, 1);
    auto* right = new QVBoxLayout;
    auto* available = new QLabel(QStringLiteral("Available recipes"), this);
    available->setObjectName(QStringLiteral("Label2"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->setHeaderLabels({QStringLiteral("Recipe"), QStringLiteral("Date / Time")});
    // The time stamps keep their whole width and heading; the names take
    // what is left, however wide the window is.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    available->setBuddy(m_list);
    m_list->setAccessibleName(QStringLiteral("Available recipes"));
    right->addWidget(available);
    right->addWidget(m_list, 1);
    panes->addLayout(left, 2);
    panes->addLayout(right, 3);
    layout->addLayout(panes, 1);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setSizeGripEnabled(false);
    m_statusText = new QLabel(QStringLiteral("Ready"), m_status);
    m_statusText->setObjectName(QStringLiteral("Panels(1)"));
    m_status->addWidget(m_statusText, 1);
    layout->addWidget(m_status);

    // Polls once a second for the network index that start fetches.
    m_checkIndex = new QTimer(this);
    m_checkIndex->setObjectName(QStringLiteral("timercheck"));
    m_checkIndex->setInterval(1000);
    connect(m_checkIndex, &QTimer::timeout, this, &frmDownload::checkIndex);
    m_checkCategory = new QTimer(this);
    m_checkCategory->setObjectName(QStringLiteral("Timer2"));
    m_checkCategory->setInterval(1000);
    connect(m_checkCategory, &QTimer::timeout, this, &frmDownload::checkCategory);
    m_fetchRecipe = new QTimer(this);
    m_fetchRecipe->setObjectName(QStringLiteral("Timer1"));
    // A short delay before download runs; download stops this timer first, so each start gives one
    // download.
    m_fetchRecipe->setInterval(100);
    connect(m_fetchRecipe, &QTimer::timeout, this, &frmDownload::download);

    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { categoryChosen(item); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { recipeChosen(); });
    // The filter lets Enter work on both views like a double-click.
    m_tree->installEventFilter(this);
    m_list->installEventFilter(this);
    // The categories first, then the recipes, then the button.
    setTabOrder(m_tree, m_list);
    if (closeButton != nullptr)
        setTabOrder(m_list, closeButton);

    // The vocabulary that the new-ingredient offer compares with; without
    // one every word is new.
    if (auto words = ReadVocabulary(m_ctx.folder()))
        m_vocabulary = std::move(*words);

    m_root = new QTreeWidgetItem(m_tree, {QStringLiteral("Network")});
    m_root->setIcon(0, TreePicture(this, 3));
    // The root's tag is no number, so toInt gives 0, and categoryChosen turns it away on that as
    // well as on the pointer.
    m_root->setData(0, kTagRole, QStringLiteral("Root"));
    m_root->setExpanded(true);
    m_tree->setCurrentItem(m_root);
    m_tree->setFocus();

    // Settings are loaded before start, which the constructor puts off until the window is on
    // screen.
    m_ftp = new FtpWorker(m_ctx, this, MakeCurlFtpClient());
    m_ftp->loadSettings();

    // The session starts once the window is on screen.
    QTimer::singleShot(0, this, &frmDownload::start);
}

frmDownload::~frmDownload() = default;

fs::path frmDownload::local(std::string_view name) const
{
    // Every fetched file is named relative to the app folder.
    return m_ctx.folder() / fs::path(std::string(name));
}

void frmDownload::setStatus(const QString& text)
{
    m_statusText->setText(text);
}

void frmDownload::start()
{
    // Deleted first, so a copy from an earlier session is not taken for this session's index.
    Remove(local(kNetworkIndexFile));
    setStatus(QStringLiteral("Connecting to network..."));
    m_ftp->openAndConnect([this] {
        // The failure has been reported; the window does not wait for an
        // index that cannot come.
        if (!m_ftp->session().active()) {
            m_news->setText(QStringLiteral("The recipe server could not be reached. Press \"Try again\" to "
                                           "connect once more, or \"Close\"."));
            failed(QStringLiteral("Could not connect to the server."));
            return;
        }
        setStatus(QStringLiteral("Reading data..."));
        m_checkIndex->start();
        m_ftp->run([folder =
                        m_ctx.folder()](FtpSession& s) { return s.hamtaFil(kRecipeRoot, kNetworkIndexFile, folder); },
                   [this] {
                       // A present index is left for checkIndex to read; only a missing one after
                       // the fetch counts as a failure.
                       if (Arrived(local(kNetworkIndexFile)))
                           return;
                       m_checkIndex->stop();
                       m_news->setText(QStringLiteral("The recipe server did not send its list of recipes. Press \"Try "
                                                      "again\" to connect once more, or \"Close\"."));
                       failed(QStringLiteral("Could not read the list of recipes."));
                   });
    });
}

void frmDownload::failed(const QString& status)
{
    setStatus(status);
    m_tryAgain->setVisible(true);
}

void frmDownload::tryAgain()
{
    // Ignored while m_ftp reports busy, so the reset never cuts into a running job.
    if (m_ftp->busy())
        return;
    m_tryAgain->setVisible(false);
    m_checkIndex->stop();
    m_checkCategory->stop();
    m_fetchRecipe->stop();
    // The tree is drawn afresh from the index the new session fetches.
    m_list->clear();
    // takeChildren detaches every category node and qDeleteAll deletes them; m_nodes points at
    // those nodes, so it is cleared with them.
    qDeleteAll(m_root->takeChildren());
    m_nodes.clear();
    m_folders.clear();
    m_category.clear();
    m_news->setText(QStringLiteral("Please wait while connecting ..."));
    m_ftp->reset();
    start();
}

void frmDownload::checkIndex()
{
    // Called by the timer each second until the index is there.
    if (!Arrived(local(kNetworkIndexFile)))
        return;
    m_checkIndex->stop();
    setStatus(QStringLiteral("Drawing tree..."));
    getDirStructure();
    setStatus(QStringLiteral("Ready."));
}

void frmDownload::getDirStructure()
{
    // An index that cannot be read leaves the tree empty, though checkIndex still shows "Ready.".
    auto bytes = ReadFileBytes(local(kNetworkIndexFile));
    if (!bytes)
        return;
    const NetworkIndex index = ParseNetworkIndex(*bytes);
    // The news lines end with a carriage return each, which a label breaks at
    // as a line break.
    QString news = FromFile(index.news);
    news.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Trailing breaks would only leave blank lines at the bottom of the label.
    while (news.endsWith(QLatin1Char('\n')))
        news.chop(1);
    m_news->setText(news);
    for (const NetNode& node : index.nodes)
        AddNode(FromFile(node.text), node.folder, node.parent);
    m_tree->expandAll();
}

void frmDownload::AddNode(const QString& text, const std::string& folder, int parent)
{
    QTreeWidgetItem* above = m_root;
    // parent is a 1-based node number: with three nodes, parent 2 puts the item under m_nodes[1];
    // 0, a negative number or a number not yet added puts it under the root.
    if (parent > 0 && static_cast<std::size_t>(parent) <= m_nodes.size())
        above = m_nodes[static_cast<std::size_t>(parent) - 1];
    auto* item = new QTreeWidgetItem(above, {text});
    item->setIcon(0, TreePicture(this, 2));
    m_nodes.push_back(item);
    m_folders.push_back(folder);
    // The tag is the node's own number: the first node added gets 1, which indexes m_folders[0].
    item->setData(0, kTagRole, static_cast<int>(m_nodes.size()));
}

void frmDownload::categoryChosen(QTreeWidgetItem* item)
{
    if (item == nullptr || item == m_root)
        return;
    // A tag that is no number reads as 0 and is turned away.
    const int tag = item->data(0, kTagRole).toInt();
    if (tag < 1 || static_cast<std::size_t>(tag) > m_folders.size())
        return;
    m_category = m_folders[static_cast<std::size_t>(tag) - 1];
    for (QTreeWidgetItem* node : m_nodes)
        node->setIcon(0, TreePicture(this, node == item ? 1 : 2));

    // The old file goes first, so checkCategory waits for this choice's file.
    Remove(local(kCategoryIndexFile));
    setStatus(QStringLiteral("Downloading data..."));
    m_checkCategory->start();
    // Fetches run one after the other: when another category is chosen
    // before this one's file is in, only the last choice's file is read.
    ++m_categoryFetches;
    m_ftp->run([path = CategoryPath(m_category),
                folder = m_ctx.folder()](FtpSession& s) { return s.hamtaFil(path, kCategoryIndexFile, folder); },
               [this] {
                   // Each fetch's end counts down: choosing A then B gives 2; A's end leaves 1 and
                   // deletes whatever file came, and B's end leaves 0 and keeps B's file or
                   // reports its failure.
                   if (--m_categoryFetches > 0) {
                       Remove(local(kCategoryIndexFile));
                   } else if (!Arrived(local(kCategoryIndexFile))) {
                       m_checkCategory->stop();
                       failed(QStringLiteral("Could not read the recipes of this category."));
                   }
               });
    // The list empties at once; checkCategory fills it when the file is in.
    m_list->clear();
}

void frmDownload::checkCategory()
{
    const fs::path file = local(kCategoryIndexFile);
    // Waits while any fetch is outstanding, so a file from an earlier choice is never shown.
    if (m_categoryFetches > 0 || !Arrived(file))
        return;
    m_checkCategory->stop();
    setStatus(QStringLiteral("Reading data..."));
    auto bytes = ReadFileBytes(file);
    // An unreadable file stops the polling with the status left at "Reading data...".
    if (!bytes)
        return;
    const QIcon picture = style()->standardIcon(QStyle::SP_FileIcon);
    for (const NetEntry& entry : ParseCategoryIndex(*bytes)) {
        auto* row = new QTreeWidgetItem(m_list, {FromFile(entry.name), FromFile(ShowTimeStamp(entry.stamp))});
        row->setIcon(0, picture);
        // The raw name and stamp travel with the row for download.
        row->setData(0, kBytesRole, Data(entry.name));
        row->setData(1, kBytesRole, Data(entry.stamp));
    }
    // NoUpdate makes the first row current without selecting it.
    if (m_list->currentItem() == nullptr && m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    // Deleted once read, so the next choice's poll cannot see it.
    Remove(file);
    setStatus(QStringLiteral("Ready."));
}

void frmDownload::recipeChosen()
{
    // Nothing is offered when the category holds no recipes.
    if (m_list->topLevelItemCount() == 0)
        return;
    m_ctx.open(window::frmWhereDownload);
}

void frmDownload::startDownload()
{
    m_fetchRecipe->start();
}

void frmDownload::download()
{
    m_fetchRecipe->stop();
    QTreeWidgetItem* row = nullptr;
    // A selected row wins; without a selection the current row is used.
    if (const auto selected = m_list->selectedItems(); !selected.isEmpty())
        row = selected.first();
    else
        row = m_list->currentItem();
    if (row == nullptr)
        return;
    const NetEntry entry{Bytes(row->data(0, kBytesRole)), Bytes(row->data(1, kBytesRole))};
    // What the destination chooser set, taken now: it may be used again
    // before this download ends.
    const std::string book = m_ctx.state().destinationBook;
    const bool check = m_ctx.state().checkNewIngredients;

    // An old copy must not pass for this fetch if the fetch fails.
    if (IsTimeStamp(entry.stamp))
        Remove(local(RecipeFileName(entry.stamp)));
    setStatus(QStringLiteral("Downloading recipe..."));
    m_ftp->run<Result<fs::path>>(
        [category = m_category, entry, folder = m_ctx.folder()](FtpSession& s) {
            // The reports gather what the session says during the fetch.
            FtpOutcome<Result<fs::path>> outcome{{}, fs::path()};
            outcome.value = FetchPublishedRecipe(s, category, entry, folder, outcome.reports);
            return outcome;
        },
        [this, entry, book, check](Result<fs::path>& file) {
            if (!file) {
                // Refused before anything was fetched: a stamp that is no
                // file name.
                setStatus(QStringLiteral("The recipe could not be downloaded."));
                ShowError(m_ctx, this, file.error(), FromMessage(kDownloadTitle));
                return;
            }
            // merge runs after a failed fetch too, so the user is told that nothing was added.
            if (Arrived(*file))
                setStatus(QStringLiteral("Done."));
            else
                failed(QStringLiteral("The recipe could not be downloaded."));
            merge(entry.name, *file, book, check);
        });
}

void frmDownload::merge(const std::string& name, const fs::path& fetched, const std::string& book, bool check)
{
    // Deletes the fetched file on every return path, including the early ones.
    struct Cleanup {
        fs::path path;
        ~Cleanup() { Remove(path); }
    } cleanup{fetched};
    const QString title = FromMessage(kDownloadTitle);

    if (!Arrived(fetched)) {
        m_ctx.desktop().message(this,
                                QStringLiteral("The recipe \"") + FromFile(name)
                                    + QStringLiteral("\" could not be downloaded. Nothing was added to the cookbook."),
                                title, Desktop::Icon::Exclamation, true);
        return;
    }
    // The cookbook is looked up by the name the destination chooser set.
    auto bookFile = FindBookFile(m_ctx.folder(), book);
    if (!bookFile) {
        m_ctx.desktop().message(this,
                                QStringLiteral("The cookbook \"") + FromFile(book)
                                    + QStringLiteral("\" is not in the list of cookbooks. Nothing was added."),
                                title, Desktop::Icon::Exclamation, true);
        return;
    }

    // The name is checked against the open cookbook, which the destination
    // chooser offers first.
    std::string chosen = name;
    // When the open cookbook cannot be opened, no name check is made.
    if (auto current = MappedFile::open(FileIn(m_ctx.folder(), m_ctx.state().currentFile))) {
        // Asks again until the name is not in the open cookbook or the user cancels.
        while (NameOccurs(current->bytes(), chosen)) {
            const std::optional<QString> answer =
                m_ctx.desktop().inputBox(this, FromMessage(kNameExistsPrompt), title, FromFile(chosen));
            // Cancel ends the download; an empty answer would only bring the
            // question back for ever.
            if (!answer) {
                setStatus(QStringLiteral("Ready."));
                return;
            }
            auto bytes = ToFile(*answer);
            if (!bytes) {
                ShowError(m_ctx, this, bytes.error(), title);
                // An answer that cannot be written in the file's encoding is reported and the
                // question comes back.
                continue;
            }
            Recipe named;
            named.name = *bytes;
            // A name that no recipe may carry is reported and asked again.
            if (auto fits = CheckRecipe(named); !fits) {
                ShowError(m_ctx, this, fits.error(), title);
                continue;
            }
            chosen = std::move(*bytes);
        }
    }

    // An empty string when the name stayed as downloaded, otherwise the new name to use.
    auto lines = MergeDownloadedRecipe(m_ctx.folder(), *bookFile, fetched, chosen == name ? std::string() : chosen);
    if (!lines) {
        ShowError(m_ctx, this, lines.error(), title);
        return;
    }
    std::vector<std::string> words;
    if (check)
        words = DownloadedIngredientWords(*lines, m_vocabulary);
    // Cleanup removes it again on return; the second attempt finds nothing and does nothing.
    Remove(fetched);
    m_ctx.desktop().message(this, FromMessage(kDownloadDone), title);
    m_ctx.show<frmAdd>()->addWords(FromFile(words));
}

bool frmDownload::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_tree || watched == m_list)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter with a modifier other than the keypad's is passed on.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == 0) {
            // Enter does what a double-click does.
            if (watched == m_tree)
                categoryChosen(m_tree->currentItem());
            else if (m_list->currentItem() != nullptr)
                recipeChosen();
            // Enter is taken even when the list has no current row and nothing happens.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmDownload::closeEvent(QCloseEvent* event)
{
    m_checkIndex->stop();
    m_checkCategory->stop();
    m_fetchRecipe->stop();
    // The timers stop first, so no poll runs against a session that is shutting down.
    m_ftp->shutdown();
    QWidget::closeEvent(event);
}

}  // namespace pottiva
