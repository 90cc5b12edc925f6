// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QSocketNotifier>
#include <csignal>
#include <iostream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "app/folderuse.h"
#include "app/frmsplash.h"
#include "app/huvud.h"
#include "app/qtdesktop.h"
#include "data/commandline.h"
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
    // --help and --version work without a display: they are answered before
    // the toolkit starts, as it would end the program without one.
    const std::vector<std::string> given(argv + 1, argv + argc);
    const pottiva::StartOptions early = pottiva::ReadStartOptions(given, true);
    if (early.action == pottiva::StartOptions::Action::Help) {
        std::cout << pottiva::DesktopProgramHelp();
        return 0;
    }
    if (early.action == pottiva::StartOptions::Action::Version) {
        std::cout << pottiva::VersionText("pottiva",
                                          pottiva::ChooseProgramFolder(pottiva::PlacesOfThisProcess(early.folder)));
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pottiva"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pottiva 99"));
    QApplication::setApplicationVersion(QString::fromLatin1(pottiva::ProgramVersion()));
    // Lets the desktop match the windows to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(pottiva::DesktopId()));

    std::vector<std::string> rest;
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i)
        rest.push_back(args[i].toStdString());
    const pottiva::StartOptions options = pottiva::ReadStartOptions(rest, false);
    if (options.action == pottiva::StartOptions::Action::Refused) {
        std::cerr << "pottiva: " << options.refusal << "\nTry 'pottiva --help' for more information.\n";
        return 2;
    }

    pottiva::QtDesktop desktop;
    auto chosen = pottiva::ChooseProgramFolder(pottiva::PlacesOfThisProcess(options.folder));
    auto ready = chosen ? pottiva::PrepareProgramFolder(*chosen) : pottiva::Result<bool>(chosen.error());
    if (!ready) {
        std::cerr << "pottiva: " << ready.error().message << '\n';
        desktop.message(nullptr, QString::fromStdString(ready.error().message), QStringLiteral("Pottiva"),
                        pottiva::Desktop::Icon::Critical, true);
        return 3;
    }
    const pottiva::ProgramFolders& folder = *chosen;
    auto file = [&folder](const char* name) {
        return pottiva::ProgramFile(folder.folder, folder.shipped, QString::fromLatin1(name));
    };
    // The installed icon at every size the desktop asks for; run from the
    // build folder, the drawn one.
    QApplication::setWindowIcon(QIcon::fromTheme(QString::fromLatin1(pottiva::DesktopId()), QIcon(file("icon.gif"))));

    // Held until the program ends, so a second program on this folder knows.
    const pottiva::InstanceLock instance(folder.folder);
    if (!pottiva::MayRunOnFolder(instance, desktop))
        return 0;
    pottiva::BusyPointer busy;
    pottiva::SetFolderLockWait(pottiva::kProgramFolderLockWait, &busy);

    pottiva::frmSplash splash(QFileInfo(file("splash.gif")).absolutePath());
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
