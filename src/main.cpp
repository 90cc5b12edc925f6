#include <QApplication>
#include <QTimer>
#include <cstring>
#include <iostream>

#include "app/huvud.h"
#include "app/qtdesktop.h"
#include "data/programfolder.h"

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
        }
    }
    QApplication::setWindowIcon(QIcon(QString::fromStdString((folder / "icon.gif").string())));

    pottiva::frmSplash splash(QString::fromStdString(folder.string()));
    splash.show();
    splash.repaint();
    QApplication::processEvents();

    pottiva::QtDesktop desktop;
    pottiva::Huvud frame(folder, desktop);
    frame.showMaximized();
    splash.close();
    return QApplication::exec();
}
