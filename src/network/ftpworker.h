#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>

#include "network/ftpsession.h"

class QThread;
class QWidget;

namespace pottiva {

class AppContext;

// The FTP session of one window, whose blocking calls run on a worker thread
// so that the window keeps painting and answering while the server is slow.
// Calls run one at a time in the order they were asked for; the reports of
// each are shown on the window's thread once the call has ended, and only
// then does the window's next step (`then`) run. While a call runs the
// window shows a busy pointer.
class FtpWorker final : public QObject {
    Q_OBJECT

public:
    using Operation = std::function<FtpReports(FtpSession&)>;

    FtpWorker(AppContext& context, QWidget* window, std::unique_ptr<FtpClient> client);
    ~FtpWorker() override;
    FtpWorker(const FtpWorker&) = delete;
    FtpWorker& operator=(const FtpWorker&) = delete;

    // Only while no call runs (busy() is false), or before the first call.
    FtpSession& session() { return m_session; }

    // Loads the connection settings as "settings.ini" of the program folder
    // holds them when the window opens (the program's own when it cannot be
    // read), as each window does at its start.
    void loadSettings();

    void run(Operation operation, std::function<void()> then = {});
    // A call runs or waits, or the reports of one are being shown.
    bool busy() const { return m_busy || !m_queue.empty(); }

    // The window closes: a running call is cancelled and waited for, calls
    // still waiting are dropped, nothing more is shown, and the session is
    // closed.
    void shutdown();

    // What the session asks the user, as the older program asked it: a
    // notice with OK; a failed library call first with the server's reply
    // (when the server gave one), then the question whether to close the
    // session, which Yes does.
    void showReports(const FtpReports& reports);

Q_SIGNALS:
    // Every call has ended and its reports have been shown.
    void idle();

private:
    struct Pending {
        Operation operation;
        std::function<void()> then;
    };

    void startNext();
    void finished();

    AppContext& m_ctx;
    QPointer<QWidget> m_window;
    FtpSession m_session;
    std::deque<Pending> m_queue;
    QThread* m_thread = nullptr;
    FtpReports m_result;
    std::function<void()> m_then;
    bool m_busy = false;
    bool m_shutDown = false;
};

}  // namespace pottiva
