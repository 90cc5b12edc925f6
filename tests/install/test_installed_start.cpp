// The installed pottiva, started in a real X server by a user with an empty
// home: the program folder below XDG_DATA_HOME is made and filled, the main
// window comes up on it, a recipe added there is still there after the next
// start, and nothing under the prefix changes.

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPrefix = QStringLiteral(POTTIVA_INSTALL_PREFIX);

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below a folder with a digest of its bytes.
QMap<QString, QByteArray> Digests(const QString& folder)
{
    QMap<QString, QByteArray> digests;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        digests[file] = QCryptographicHash::hash(ReadAll(file), QCryptographicHash::Sha256);
    }
    return digests;
}

// How many colours the screen shows and how much of it is not background.
bool FrameIsDrawn(const QImage& image)
{
    QSet<QRgb> colours;
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    qint64 drawn = 0;
    qint64 total = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const QRgb c = image.pixel(x, y);
            colours.insert(c);
            drawn += c != background ? 1 : 0;
            ++total;
        }
    }
    return colours.size() > 64 && drawn * 10 > total * 3;
}

}  // namespace

class TestInstalledStart : public QObject {
    Q_OBJECT

private:
    QProcessEnvironment userEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_scratch.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_scratch.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }
    QString userFolder() const { return m_scratch.filePath(QStringLiteral("data/pottiva")); }

    // Starts the installed program, waits for its main window and ends it
    // the polite way, which runs the exit sequence.
    void startAndClose()
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen != nullptr);
        QVERIFY2(!FrameIsDrawn(screen->grabWindow(0).toImage()), "the screen is not empty before the start");
        QProcess program;
        program.setProcessEnvironment(userEnvironment());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(kPrefix + QStringLiteral("/bin/pottiva"), {});
        QVERIFY(program.waitForStarted(10000));
        QElapsedTimer waited;
        waited.start();
        bool drawn = false;
        while (!drawn && waited.elapsed() < 30000) {
            QTest::qWait(250);
            QVERIFY2(program.state() == QProcess::Running, "the program ended by itself");
            drawn = FrameIsDrawn(screen->grabWindow(0).toImage());
        }
        QVERIFY2(drawn, "the main window did not come up");
        program.terminate();
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    QTemporaryDir m_scratch;

private Q_SLOTS:
    void firstStartFillsTheUsersFolderAndTheNextKeepsIt()
    {
        QVERIFY(QDir().mkpath(m_scratch.filePath(QStringLiteral("home"))));
        const QString shared = kPrefix + QStringLiteral("/share/pottiva");
        const auto installed = Digests(kPrefix);
        QVERIFY(installed.contains(shared + QStringLiteral("/bocker.txt")));

        startAndClose();
        if (QTest::currentTestFailed())
            return;
        // Every installed file is in the user's folder; the session settings
        // were rewritten there when the program closed.
        for (auto it = installed.begin(); it != installed.end(); ++it) {
            if (!it.key().startsWith(shared + QLatin1Char('/')))
                continue;
            const QString own = userFolder() + it.key().mid(shared.size());
            QVERIFY2(QFile::exists(own), qPrintable(own));
            if (!own.endsWith(QLatin1String("/pottiva.ini")))
                QCOMPARE(QCryptographicHash::hash(ReadAll(own), QCryptographicHash::Sha256), it.value());
        }
        QVERIFY(!QFileInfo::exists(m_scratch.filePath(QStringLiteral("home/.local"))));

        // A recipe of the user's own, added with the installed command line.
        const QString book =
            QString::fromLatin1(ReadAll(userFolder() + QStringLiteral("/pottiva.ini")).split('\r').first());
        QVERIFY(!book.isEmpty());
        QProcess cli;
        cli.setProcessEnvironment(userEnvironment());
        cli.start(kPrefix + QStringLiteral("/bin/pottiva-cli"), {QStringLiteral("add")});
        QVERIFY(cli.waitForStarted(10000));
        cli.write("[NAMN]\nSoup of my own\n[PORTIONER]\n2\n[TID]\n30\n[IND]\n1 l water\n[G\xC3\x96RA]\nBoil.\n[TYP]\n"
                  + ReadAll(userFolder() + QStringLiteral("/typer.txt")).split('\r').first() + "\n");
        cli.closeWriteChannel();
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(cli.exitCode(), 0);
        const QByteArray withOwn = ReadAll(userFolder() + QLatin1Char('/') + book);
        QVERIFY(withOwn.contains("[NAMN]\r\nSoup of my own\r\n"));

        startAndClose();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(ReadAll(userFolder() + QLatin1Char('/') + book), withOwn);
        QCOMPARE(Digests(kPrefix), installed);
    }
};

QTEST_MAIN(TestInstalledStart)
#include "test_installed_start.moc"
