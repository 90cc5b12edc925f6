/*
 * Queues FTP operations for one window and runs each on its own QThread, one at a time, then shows
 * its reports on the window's thread. run appends to the queue and calls startNext, which starts a
 * thread only while nothing is busy. The thread's finished signal is queued back to finished,
 * which frees the thread, shows the reports, calls the caller's follow-up and then starts the next
 * operation. m_busy stays set from thread start until the follow-up returns, so no two threads
 * ever use the session together.
 */
#include "network/ftpworker.h"

#include <QThread>
#include <QWidget>

#include "app/appcontext.h"
#include "app/qtext.h"

namespace pottiva {

namespace {

const QString kProgramTitle = QStringLiteral("Pottiva");

}  // namespace

FtpWorker::FtpWorker(AppContext& context, QWidget* window, std::unique_ptr<FtpClient> client)
    : QObject(window), m_ctx(context), m_window(window), m_session(std::move(client))
{ }

void FtpWorker::loadSettings()
{
    // Starts from the settings already in memory, so an unreadable file still leaves values to
    // load.
    Settings settings = m_ctx.state().settings;
    if (auto loaded = LoadSettings(m_ctx.folder()))
        settings = std::move(*loaded);
    m_session.loadSettings(FtpSettingsFrom(settings));
}

FtpWorker::~FtpWorker()
{
    shutdown();
}

void FtpWorker::run(Operation operation, std::function<void()> then)
{
    if (m_shutDown)
        return;
    m_queue.push_back({std::move(operation), std::move(then)});
    startNext();
}

void FtpWorker::startNext()
{
    // A run() called from inside a follow-up only queues, because m_busy is still set then.
    if (m_shutDown || m_busy)
        return;
    if (m_queue.empty()) {
        if (m_window)
            m_window->unsetCursor();
        Q_EMIT idle();
        return;
    }
    Pending next = std::move(m_queue.front());
    m_queue.pop_front();
    m_busy = true;
    m_then = std::move(next.then);
    if (m_window)
        m_window->setCursor(Qt::BusyCursor);
    // The worker touches nothing but the session and the result, which the
    // window's thread reads only after the worker has ended.
    m_thread = QThread::create([this, operation = std::move(next.operation)] { m_result = operation(m_session); });
    // Queued so that finished() runs on this object's thread, not on the worker thread.
    connect(m_thread, &QThread::finished, this, &FtpWorker::finished, Qt::QueuedConnection);
    m_thread->start();
}

void FtpWorker::finished()
{
    if (m_thread == nullptr)
        return;
    // The signal comes near the thread's end; waiting makes sure it has fully returned before it
    // is deleted.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    if (m_shutDown)
        return;
    const FtpReports reports = std::move(m_result);
    m_result.clear();
    const std::function<void()> then = std::move(m_then);
    m_then = nullptr;
    showReports(reports);
    // A message box lets the window be closed while it is up.
    if (m_shutDown)
        return;
    if (then)
        then();
    // The follow-up may itself have shut the worker down.
    if (m_shutDown)
        return;
    m_busy = false;
    startNext();
}

void FtpWorker::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_queue.clear();
    if (m_thread != nullptr) {
        // Cut first so that no queued finished() reaches this object for the thread deleted below.
        disconnect(m_thread, nullptr, this, nullptr);
        m_session.cancel();
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_then = nullptr;
    m_session.closeSession();
}

void FtpWorker::showReports(const FtpReports& reports)
{
    Desktop& desktop = m_ctx.desktop();
    for (const FtpReport& r : reports) {
        if (r.kind == FtpReport::Kind::Notice) {
            desktop.message(m_window, FromMessage(r.notice), kProgramTitle);
            continue;
        }
        if (r.server)
            desktop.message(m_window, FromMessage(ExtendedErrorText(r)), kProgramTitle);
        // The close question is asked for every report that is not a notice, whether or not a
        // server reply was shown.
        if (desktop.question(m_window, FromMessage(CloseQuestionText(r)), kProgramTitle))
            m_session.closeSession();
    }
}

}  // namespace pottiva
