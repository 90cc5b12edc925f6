/*
 * Starts the built program on a scratch copy of its folder, waits until the screen shows a drawn
 * frame, then ends it politely and checks how it exited. LookAt reduces a screenshot to a count of
 * distinct sampled colours and the share of samples that differ from the background. A baseline
 * shot is taken before launch so the later shot must show more colours than the bare desktop. The
 * loop polls every 250 ms for up to 30 s and saves the last shot whether or not it passes. After
 * terminate the test expects exit code 0 and a session file rewritten to its first line plus a "0"
 * line.
 */
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// How much of the screen holds something other than the empty X background.
struct Look {
    // Distinct colours among the sampled pixels.
    int colours = 0;
    // Share of sampled pixels unlike the background, from 0 to 1.
    double covered = 0;
};

// Samples every fourth pixel in both directions, so a 1920x1080 image gives 480 x 270 = 129600
// samples. An empty image gives total 0, and the check on total keeps covered at 0 instead of
// dividing by zero.
Look LookAt(const QImage& image)
{
    QSet<QRgb> colours;
    // The bottom-right pixel is taken as the background, so anything drawn over that corner is
    // counted as the background colour.
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    qint64 drawn = 0;
    qint64 total = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const QRgb c = image.pixel(x, y);
            colours.insert(c);
            drawn += (c != background) ? 1 : 0;
            ++total;
        }
    }
    return {static_cast<int>(colours.size()), total == 0 ? 0.0 : double(drawn) / double(total)};
}

// Reads the whole file in binary, so "\r\n" pairs reach the comparisons unchanged; a file that
// cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace

class TestE2eStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsShowsTheFrameAndExitsCleanly();
};

void TestE2eStart::startsShowsTheFrameAndExitsCleanly()
{
    // A copy of the program folder's files, so the run cannot touch the build's.
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    // Subfolders are copied whole, but only top-level files with the listed extensions.
    for (const auto& e : fs::directory_iterator(POTTIVA_PROGRAM_DIR)) {
        const auto ext = e.path().extension().string();
        if (e.is_directory())
            fs::copy(e.path(), folder / e.path().filename(), fs::copy_options::recursive);
        else if (ext == ".gif" || ext == ".bmp" || ext == ".txt" || ext == ".TXT" || ext == ".ini")
            fs::copy_file(e.path(), folder / e.path().filename());
    }
    QVERIFY(fs::exists(folder / "pottiva.ini"));
    // Keeps the first line without its "\r"; for "BOOK.TXT\r\n5\r\n" that is "BOOK.TXT".
    const std::string book = ReadAll(folder / "pottiva.ini").substr(0, ReadAll(folder / "pottiva.ini").find('\r'));

    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen != nullptr);
    const Look before = LookAt(screen->grabWindow(0).toImage());

    QProcess program;
    // The program's output and errors appear in the test log.
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(POTTIVA_EXE), {QStringLiteral("--folder"), dir.path()});
    QVERIFY(program.waitForStarted(10000));

    // The frame with its welcome screen is there once most of the screen is drawn.
    QImage shot;
    Look look;
    QElapsedTimer waited;
    waited.start();
    // Leaves the loop early once both thresholds hold; on timeout the last shot and look stay for
    // the asserts below.
    while (waited.elapsed() < 30000) {
        QTest::qWait(250);
        QVERIFY2(program.state() == QProcess::Running, "the program ended by itself");
        shot = screen->grabWindow(0).toImage();
        look = LookAt(shot);
        if (look.colours > 64 && look.covered > 0.3)
            break;
    }
    // Saved before the asserts, so a failing run still leaves its picture.
    shot.save(QStringLiteral(POTTIVA_SHOT_DIR "/pottiva-start.png"));
    QVERIFY2(look.colours > 64, qPrintable(QStringLiteral("only %1 colours on screen").arg(look.colours)));
    QVERIFY2(look.covered > 0.3, qPrintable(QStringLiteral("only %1 of the screen drawn").arg(look.covered)));
    // Compared with the baseline, so a busy desktop alone cannot satisfy the test.
    QVERIFY(before.colours < look.colours);

    // A polite end runs the exit sequence: the session file keeps its book.
    program.terminate();
    QVERIFY(program.waitForFinished(15000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // With book "BOOK.TXT" the file must now hold exactly "BOOK.TXT\r\n0\r\n".
    QCOMPARE(ReadAll(folder / "pottiva.ini"), book + "\r\n0\r\n");
}

QTEST_MAIN(TestE2eStart)
#include "test_e2e_start.moc"
