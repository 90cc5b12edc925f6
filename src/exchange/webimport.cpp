#include "exchange/webimport.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <atomic>

#include "app/messages.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "exchange/importedingredients.h"
#include "exchange/webrecipe.h"
#include "kitchen/newingredients.h"
#include "network/webfetch.h"

namespace pottiva {

namespace {

const QString kPrompt = QStringLiteral(
    "Type the address of a web page with a recipe (https://...), or the name of a page saved on this computer.\n\n"
    "Leave it empty to choose a saved page.");

// What the user typed, as a web address or a file. A bare host name
// ("www.example.com/soup") that names no file is a web address.
bool MeansWebAddress(const QString& text)
{
    const std::string utf8 = text.toStdString();
    if (IsWebAddress(utf8) || text.contains(QStringLiteral("://")))
        return true;
    if (QFileInfo::exists(text))
        return false;
    const QString host = text.section(QLatin1Char('/'), 0, 0);
    return host.contains(QLatin1Char('.')) && !host.contains(QLatin1Char(' ')) && !text.startsWith(QLatin1Char('.'))
           && !text.startsWith(QLatin1Char('/'));
}

}  // namespace

void StartWebImport(AppContext& context)
{
    // One import at a time: a second start brings the running one forward.
    if (auto* running = context.find<gui::WebImport>()) {
        context.raise(running);
        return;
    }
    Desktop& d = context.desktop();
    QWidget* parent = context.area() != nullptr ? context.area()->window() : nullptr;
    // The cookbook open when the user asked, whatever happens meanwhile.
    const std::string book = context.state().currentFile;
    const auto answer = d.inputBox(parent, kPrompt, FromMessage(kWebImportTitle));
    if (!answer)
        return;
    QString source = answer->trimmed();
    bool web = false;
    if (source.isEmpty()) {
        source = d.openFile(parent, FromMessage(kWebImportTitle), DialogFilter(kWebPageDialogFilter), QString());
        if (source.isEmpty())
            return;
    } else if (MeansWebAddress(source)) {
        web = true;
        if (!IsWebAddress(source.toStdString()) && !source.contains(QStringLiteral("://")))
            source.prepend(QStringLiteral("https://"));
    }
    context.show<gui::WebImport>(source, web, book);
}

namespace gui {

// Shared with the worker, which may outlive the window by the moment it
// needs to notice that it was cancelled.
struct WebImport::Job {
    QString source;
    bool web = false;
    pottiva::fs::path folder;
    std::vector<std::string> dishTypes;
    std::atomic<bool> cancel{false};
    // Written by the worker, read on the window's thread once it has ended.
    Result<WebRecipe> result = Refused({});
};

WebImport::WebImport(AppContext& context, const QString& source, bool web, std::string bookFile)
    : QWidget(nullptr), m_ctx(context), m_book(std::move(bookFile)), m_job(std::make_shared<Job>())
{
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(FromMessage(kWebImportTitle));
    setFixedSize(Px(5040), Px(1860));
    setProperty("centerAbove", 400);
    // Nothing switches the cookbook or starts another import meanwhile.
    m_menuHold = new CookbookMenuHold(m_ctx, this);
    OnActivation(this);

    const QString shown = web ? source : QFileInfo(source).fileName();
    m_label = new QLabel(
        (web ? QStringLiteral("Fetching \u201c%1\u201d...") : QStringLiteral("Reading \u201c%1\u201d...")).arg(shown),
        this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setGeometry(PxRect(120, 120, 4800, 255));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setAccessibleName(QStringLiteral("Import progress"));
    m_bar->setGeometry(PxRect(120, 480, 4800, 315));
    m_bar->setRange(0, 0);  // how long a server takes is not known
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command1"));
    m_cancel->setGeometry(PxRect(3705, 1320, 1215, 375));
    connect(m_cancel, &QPushButton::clicked, this, &WebImport::cancel);
    UseDialogKeys(this, m_cancel);
    m_cancel->setFocus();

    m_job->source = source;
    m_job->web = web;
    m_job->folder = m_ctx.folder();
    m_job->dishTypes = WebImportDishTypes(m_ctx.folder());
    // The worker keeps the job alive itself and touches nothing else.
    m_thread = QThread::create([job = m_job] {
        const std::string where =
            job->web ? job->source.toStdString() : std::string(QFile::encodeName(job->source).constData());
        auto page = job->web ? FetchWebPage(where, kWebPageMaxBytes, &job->cancel) : ReadWebPageFile(fs::path(where));
        if (!page) {
            job->result = page.error();
            return;
        }
        if (job->cancel)
            return;
        job->result = ReadWebRecipe(*page, job->web ? where : std::string(), job->dishTypes);
    });
    connect(m_thread, &QThread::finished, this, &WebImport::finished, Qt::QueuedConnection);
    m_thread->start();
}

WebImport::~WebImport()
{
    m_job->cancel = true;
    stopWorker();
}

void WebImport::stopWorker()
{
    if (m_thread == nullptr)
        return;
    disconnect(m_thread, nullptr, this, nullptr);
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void WebImport::cancel()
{
    if (m_done)
        return;
    m_done = true;
    m_job->cancel = true;
    m_cancel->setEnabled(false);
    stopWorker();
    m_menuHold->release();
    closeWindow();
}

void WebImport::closeWindow()
{
    if (QMdiSubWindow* frame = FrameOf(this))
        frame->close();
    else
        close();
}

void WebImport::finished()
{
    stopWorker();
    if (m_done)
        return;
    m_done = true;
    m_cancel->setEnabled(false);
    m_bar->setRange(0, 1);
    m_bar->setValue(1);
    Desktop& d = m_ctx.desktop();
    bool imported = false;
    if (!m_job->result) {
        // A page without a recipe is said plainly; a file or the network
        // that failed is an error.
        const Error& e = m_job->result.error();
        const bool refused = e.code == ErrorCode::Refused;
        d.message(this, FromMessage(e.message), QStringLiteral("Error"),
                  refused ? Desktop::Icon::None : Desktop::Icon::Exclamation, !refused);
    } else if (auto report = AppendWebRecipe(m_ctx.folder(), m_book, *m_job->result); !report) {
        ShowError(m_ctx, this, report.error());
    } else {
        imported = report->skipped == 0;
        d.message(this, FromMessage(report->message), QStringLiteral("Ok"), Desktop::Icon::Information);
    }
    m_menuHold->release();
    closeWindow();
    // An open recipe list shows the cookbook as it was: it is built anew.
    if (imported && m_ctx.window(window::recept.text()) != nullptr) {
        m_ctx.close(window::recept);
        m_ctx.open(window::recept);
    }
    if (imported) {
        if (auto vocabulary = VocabularyToCheck(m_ctx)) {
            NewIngredientCollector newIngredients(*vocabulary);
            newIngredients.add(m_job->result->recipe.ingredients);
            OfferNewIngredients(m_ctx, newIngredients.take());
        }
    }
}

void WebImport::closeEvent(QCloseEvent* event)
{
    // Closing the window while it waits is cancelling.
    if (!m_done) {
        m_done = true;
        m_job->cancel = true;
        stopWorker();
        m_menuHold->release();
    }
    QWidget::closeEvent(event);
}

}  // namespace gui
}  // namespace pottiva
