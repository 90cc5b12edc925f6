#include "sharing/ftpworker.h"

#include <QWidget>
#include <thread>

#include "app/appcontext.h"
#include "app/qtext.h"

namespace pottiva {

namespace {

const QString kProgramTitle = QStringLiteral("Pottiva");

}  // namespace

FtpWorker::FtpWorker(AppContext& context, QWidget* window, std::unique_ptr<FtpClient> client)
    : QObject(window), m_ctx(context), m_window(window), m_shared(std::make_shared<Shared>(std::move(client)))
{
    m_shared->owner = this;
}

FtpSettings FtpWorker::settingsNow() const
{
    Settings settings = m_ctx.state().settings;
    if (auto loaded = LoadSettings(m_ctx.folder()))
        settings = std::move(*loaded);
    return FtpSettingsFrom(settings);
}

void FtpWorker::loadSettings()
{
    m_shared->session.loadSettings(settingsNow());
}

void FtpWorker::reset()
{
    run([settings = settingsNow()](FtpSession& s) {
        s.closeSession();
        s.loadSettings(settings);
        return FtpReports{};
    });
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

void FtpWorker::openAndConnect(std::function<void()> then)
{
    run(
        [](FtpSession& s) {
            FtpReports reports = s.openSession();
            FtpReports more = s.connectToServer();
            reports.insert(reports.end(), more.begin(), more.end());
            return reports;
        },
        std::move(then));
}

void FtpWorker::startNext()
{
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
    // The thread is not joined: a call cancelled by a closing window may
    // still wait on the network, and owns what it uses until it ends.
    std::thread([shared = m_shared, operation = std::move(next.operation)] {
        {
            const std::lock_guard use(shared->inUse);
            shared->result = operation(shared->session);
        }
        // A queued call is dropped by Qt if the worker goes before it runs;
        // the guard keeps the worker from going while it is being queued.
        const std::lock_guard guard(shared->ownerGuard);
        if (shared->owner != nullptr)
            QMetaObject::invokeMethod(shared->owner, &FtpWorker::finished, Qt::QueuedConnection);
    }).detach();
}

void FtpWorker::finished()
{
    if (m_shutDown || !m_busy)
        return;
    FtpReports reports;
    {
        const std::lock_guard use(m_shared->inUse);
        reports = std::move(m_shared->result);
        m_shared->result.clear();
    }
    const std::function<void()> then = std::move(m_then);
    m_then = nullptr;
    // A message box lets the window, and this worker with it, be closed and
    // deleted while it is up.
    const QPointer<FtpWorker> self(this);
    showReports(reports);
    if (!self || m_shutDown)
        return;
    if (then)
        then();
    if (!self || m_shutDown)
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
    m_then = nullptr;
    {
        const std::lock_guard guard(m_shared->ownerGuard);
        m_shared->owner = nullptr;
    }
    m_shared->session.cancel();
    // Closing says QUIT, which a silent server answers only after the
    // client's time-out; that wait happens off the window's thread, after
    // the cancelled call (if any) has let go of the session.
    std::thread([shared = m_shared] {
        const std::lock_guard use(shared->inUse);
        shared->session.closeSession();
    }).detach();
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
        if (desktop.question(m_window, FromMessage(CloseQuestionText(r)), kProgramTitle))
            m_shared->session.closeSession();
    }
}

}  // namespace pottiva
