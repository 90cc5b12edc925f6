#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <csignal>
#include <iostream>
#include <sys/socket.h>
#include <unistd.h>

#include "app/folderuse.h"
#include "app/frmsplash.h"
#include "app/huvud.h"
#include "app/qtdesktop.h"
#include "data/programfolder.h"

namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminate(int)
{
    const char byte = 1;
    (void)::write(g_signalPipe[1], &byte, 1);
}

// A session that ends (log-out, shutdown, kill) closes the frame the same
// way the user would, so the exit sequence saves the session settings.
void CloseOnTerminate(QWidget* frame)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, frame);
    QObject::connect(notifier, &QSocketNotifier::activated, frame, [frame] {
        char byte = 0;
        (void)::read(g_signalPipe[0], &byte, 1);
        frame->close();
    });
    struct sigaction sa { };
    sa.sa_handler = OnTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pottiva"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pottiva 99"));

    std::filesystem::path folder = pottiva::ExecutableFolder();
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--folder") && i + 1 < args.size()) {
            folder = std::filesystem::path(args[++i].toStdString());
        } else if (args[i] == QLatin1String("--help")) {
            std::cout << "Usage: pottiva [--folder DIR]\n";
            return 0;
        } else {
            std::cerr << "pottiva: unknown argument " << args[i].toStdString() << "\nUsage: pottiva [--folder DIR]\n";
            return 2;
        }
    }
    QApplication::setWindowIcon(QIcon(QString::fromStdString((folder / "icon.gif").string())));

    pottiva::QtDesktop desktop;
    // Held until the program ends, so a second program on this folder knows.
    const pottiva::InstanceLock instance(folder);
    if (!pottiva::MayRunOnFolder(instance, desktop))
        return 0;
    pottiva::BusyPointer busy;
    pottiva::SetFolderLockWait(pottiva::kProgramFolderLockWait, &busy);

    pottiva::frmSplash splash(QString::fromStdString(folder.string()));
    splash.show();
    splash.repaint();
    QApplication::processEvents();

    pottiva::Huvud frame(folder, desktop);
    CloseOnTerminate(&frame);
    // Filling the screen first keeps the frame full-size where no window
    // manager honours the maximised state.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame.setGeometry(screen->availableGeometry());
    frame.showMaximized();
    splash.close();
    return QApplication::exec();
}
