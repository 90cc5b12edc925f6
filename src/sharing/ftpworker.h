#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "network/ftpsession.h"

class QWidget;

namespace pottiva {

class AppContext;

// What a call on the worker hands back to the window: the reports the
// window shows, and the call's own result.
template <typename T>
struct FtpOutcome {
    FtpReports reports;
    T value;
};

// The FTP session of one window, whose blocking calls run on a worker thread
// so that the window keeps painting and answering while the server is slow.
// Calls run one at a time in the order they were asked for; the reports of
// each are shown on the window's thread once the call has ended, and only
// then does the window's next step (`then`) run. While a call runs the
// window shows a busy pointer.
//
// The worker thread touches the session and nothing else: no widget, no
// file of the program folder, no folder lock (whose waiter shows a pointer).
class FtpWorker final : public QObject {
    Q_OBJECT

public:
    using Operation = std::function<FtpReports(FtpSession&)>;

    FtpWorker(AppContext& context, QWidget* window, std::unique_ptr<FtpClient> client);
    ~FtpWorker() override;
    FtpWorker(const FtpWorker&) = delete;
    FtpWorker& operator=(const FtpWorker&) = delete;

    // Only while no call runs (busy() is false), or before the first call.
    FtpSession& session() { return m_shared->session; }

    // Loads the connection settings as "settings.ini" of the program folder
    // holds them when the window opens (the program's own when it cannot be
    // read), as each window does at its start.
    void loadSettings();

    void run(Operation operation, std::function<void()> then = {});

    // A call with a result of its own, which `then` receives on the window's
    // thread after the reports have been shown.
    template <typename T>
    void run(std::function<FtpOutcome<T>(FtpSession&)> operation, std::function<void(T&)> then)
    {
        // Written by the worker, read by the window only after the call has
        // ended: the same hand-over as the reports.
        auto value = std::make_shared<std::optional<T>>();
        run(
            [operation = std::move(operation), value](FtpSession& s) {
                FtpOutcome<T> outcome = operation(s);
                value->emplace(std::move(outcome.value));
                return std::move(outcome.reports);
            },
            [then = std::move(then), value] {
                if (*value)
                    then(**value);
            });
    }

    // Opens the session and connects to the server, as both windows start.
    void openAndConnect(std::function<void()> then);

    // Before another try after a failure: the session is closed (a
    // connection the server dropped is not used again) and takes the
    // settings as "settings.ini" holds them now (answering Yes to the
    // question closed the session and forgot the server). Runs on the
    // worker, as a close may wait on the network.
    void reset();

    // A call runs or waits, or the reports of one are being shown.
    bool busy() const { return m_busy || !m_queue.empty(); }

    // The window closes: a running call is cancelled, calls still waiting
    // are dropped, nothing more is shown, and the session is closed once the
    // cancelled call has ended. Nothing of that is waited for here: a server
    // that has stopped answering must not hold up the window's thread.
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
    // What outlives the worker while a cancelled call winds down.
    struct Shared {
        explicit Shared(std::unique_ptr<FtpClient> client) : session(std::move(client)) { }
        FtpSession session;
        // Held by the thread that uses the session.
        std::mutex inUse;
        // Who hears that a call has ended; null once the window has gone.
        std::mutex ownerGuard;
        FtpWorker* owner = nullptr;
        FtpReports result;
    };

    void startNext();
    void finished();
    FtpSettings settingsNow() const;

    AppContext& m_ctx;
    QPointer<QWidget> m_window;
    std::shared_ptr<Shared> m_shared;
    std::deque<Pending> m_queue;
    std::function<void()> m_then;
    bool m_busy = false;
    bool m_shutDown = false;
};

}  // namespace pottiva
