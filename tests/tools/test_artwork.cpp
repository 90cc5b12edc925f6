// Runs the artwork tool the way the build does and checks what the windows
// rely on: every picture is there, loads, has its size, is really drawn, the
// welcome screen's captions lie inside its clickable areas, and the output is
// the same on every run.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// One file the tool must write: its name in the output folder, its size in pixels, and whether it
// must have fully transparent pixels.
struct Expected {
    const char* file;
    int width;
    int height;
    bool transparent;
};

// The whole expected output: nothingElseIsWritten requires the folder to hold exactly these names,
// so a picture the tool gains must be listed here too.
const Expected kPictures[] = {
    {"bak.gif", 1600, 1200, false},  {"pottiva1.gif", 480, 420, false}, {"pottiva3.gif", 120, 360, false},
    {"recept.gif", 609, 400, false}, {"boken.gif", 580, 340, false},    {"banner.gif", 1024, 17, false},
    {"splash.gif", 200, 150, false}, {"icon.gif", 32, 32, true},        {"side0.gif", 32, 32, true},
    {"side1.gif", 32, 32, true},     {"side2.gif", 32, 32, true},       {"side3.gif", 32, 32, true},
    {"side4.gif", 32, 32, true},     {"drag.gif", 32, 32, true},        {"drop.gif", 32, 32, true},
    {"nodrop.gif", 32, 32, true},    {"rl_new.gif", 32, 32, true},      {"rl_edit.gif", 32, 32, true},
    {"rl_delete.gif", 32, 32, true}, {"rl_upload.gif", 32, 32, true},   {"rl_types.gif", 32, 32, true},
    {"rl_help.gif", 32, 32, true},   {"tb_print.gif", 24, 24, true},    {"tb_edit.gif", 24, 24, true},
    {"tb_search.gif", 24, 24, true}, {"tb_picture.gif", 24, 24, true},  {"tb_delete.gif", 24, 24, true},
    {"tb_upload.gif", 24, 24, true}, {"tb_html.gif", 24, 24, true},     {"inget.bmp", 64, 96, false},
    {"Beer.bmp", 64, 96, false},     {"Brandy.bmp", 64, 96, false},     {"Champ.bmp", 64, 96, false},
    {"Cocktail.bmp", 64, 96, false}, {"Coffecup.bmp", 64, 96, false},   {"Collins.bmp", 64, 96, false},
    {"Cordial.bmp", 64, 96, false},  {"Highball.bmp", 64, 96, false},   {"Oldfash.bmp", 64, 96, false},
    {"Pousse.bmp", 64, 96, false},   {"Punch.bmp", 64, 96, false},      {"Shot.bmp", 64, 96, false},
    {"Sour.bmp", 64, 96, false},     {"Wine.bmp", 64, 96, false},
};

int luminance(QRgb px)
{
    // Weighted brightness on a 0 to 255 scale with integer division: white gives 255, pure red
    // (255,0,0) gives 76, pure blue 29.
    return (qRed(px) * 299 + qGreen(px) * 587 + qBlue(px) * 114) / 1000;
}

}  // namespace

class ArtworkTest : public QObject {
    Q_OBJECT

public:
    explicit ArtworkTest(QString tool) : m_tool(std::move(tool)) { }

private:
    // Runs the tool; returns its exit code, or -1 if it did not finish.
    int run(const QString& outDir, QByteArray* errors = nullptr, const QStringList& more = {})
    {
        QProcess process;
        process.start(m_tool, QStringList{outDir} + more);
        // A crash or a run longer than two minutes gives -1, which no caller's check for 0 or for
        // above 0 accepts.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        if (errors)
            *errors = process.readAllStandardError();
        return process.exitCode();
    }

    QString m_tool;
    QTemporaryDir m_first;
    // Output of a second run, into a bin subfolder, so the two runs can be compared byte for byte.
    QTemporaryDir m_second;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_first.isValid());
        QVERIFY(m_second.isValid());
        QByteArray errors;
        // Every other test function reads the files these two runs write; QtTest skips the rest if
        // initTestCase fails.
        QCOMPARE(run(m_first.path(), &errors), 0);
        // into a folder that does not exist yet, as on a first build
        QCOMPARE(run(m_second.filePath(QStringLiteral("bin")), &errors), 0);
    }

    void everyPictureLoadsAtItsSize_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("transparent");
        // Rows are named after their files, so a failure names the picture.
        for (const Expected& e : kPictures)
            QTest::newRow(e.file) << QString::fromLatin1(e.file) << QSize(e.width, e.height) << e.transparent;
    }

    void everyPictureLoadsAtItsSize()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(bool, transparent);

        const QImage image(m_first.filePath(file));
        QVERIFY2(!image.isNull(), qPrintable(file + QStringLiteral(" does not load")));
        QCOMPARE(image.size(), size);

        // ARGB32 gives every pixel an alpha value, so transparency in a GIF and an opaque BMP are
        // read the same way.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        QSet<QRgb> colours;
        int clear = 0;
        for (int y = 0; y < argb.height(); ++y) {
            for (int x = 0; x < argb.width(); ++x) {
                const QRgb px = argb.pixel(x, y);
                // Fully transparent pixels are counted apart and left out of the colour set, so a
                // clear background cannot help reach the eight colours.
                if (qAlpha(px) == 0)
                    ++clear;
                else
                    colours.insert(px);
            }
        }
        // Drawn pictures, not flat placeholders.
        QVERIFY2(colours.size() >= 8, qPrintable(QStringLiteral("%1 has %2 colours").arg(file).arg(colours.size())));
        if (transparent) {
            QVERIFY2(clear > 0, qPrintable(file + QStringLiteral(" has no transparent pixel")));
        } else {
            QCOMPARE(clear, 0);
        }
    }

    void nothingElseIsWritten()
    {
        QStringList expected;
        for (const Expected& e : kPictures)
            expected << QString::fromLatin1(e.file);
        expected.sort();
        // Hidden files are listed too, so a stray dot-file left by the tool also makes the lists
        // differ.
        QStringList written = QDir(m_first.path()).entryList(QDir::Files | QDir::Hidden);
        written.sort();
        QCOMPARE(written, expected);
    }

    void menuCaptionsLieInTheClickableAreas_data()
    {
        // The welcome screen's hot areas, in twips within the picture.
        QTest::addColumn<QRect>("twips");
        // Rectangles are in twips, 15 to a pixel: fridge becomes QRect(16, 80, 113, 25) once
        // divided below.
        QTest::newRow("fridge") << QRect(240, 1200, 1695, 375);
        QTest::newRow("drinks") << QRect(2400, 480, 1215, 255);
        QTest::newRow("nutrition") << QRect(5280, 1680, 1815, 375);
        QTest::newRow("search") << QRect(360, 3000, 1215, 375);
        QTest::newRow("recipes") << QRect(5520, 5040, 1335, 375);
        QTest::newRow("calories") << QRect(120, 5640, 2775, 375);
    }

    void menuCaptionsLieInTheClickableAreas()
    {
        QFETCH(QRect, twips);
        const QImage menu =
            QImage(m_first.filePath(QStringLiteral("pottiva1.gif"))).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!menu.isNull());
        const QRect area(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
        // Stay clear of the rounded ends and the antialiased rim.
        const QRect core = area.adjusted(area.height() / 2, 3, -area.height() / 2, -3);
        int dark = 0, light = 0, total = 0;
        for (int y = core.top(); y <= core.bottom(); ++y) {
            for (int x = core.left(); x <= core.right(); ++x) {
                const int l = luminance(menu.pixel(x, y));
                // Each comparison adds 0 or 1; pixels between 150 and 200 count as neither.
                dark += l < 150;
                light += l > 200;
                ++total;
            }
        }
        // The caption's dark ground fills the area and light lettering stands on it.
        QVERIFY2(dark * 2 > total,
                 qPrintable(QStringLiteral("only %1 of %2 pixels are caption ground").arg(dark).arg(total)));
        // Lettering only has to cover more than one pixel in fifty of the core.
        QVERIFY2(light * 50 > total,
                 qPrintable(QStringLiteral("only %1 of %2 pixels are lettering").arg(light).arg(total)));
        // ... from one end of the area to the other, and no further: what can
        // be seen as the caption is exactly what can be clicked.
        const int middle = area.top() + area.height() / 2;
        // One pixel inside each end on the middle row must be dark and three pixels outside must
        // not; for fridge the row is y 92 and the probes are x 17, 127, 13 and 131.
        QVERIFY(luminance(menu.pixel(area.left() + 1, middle)) < 150);
        QVERIFY(luminance(menu.pixel(area.right() - 1, middle)) < 150);
        QVERIFY(luminance(menu.pixel(area.left() - 3, middle)) >= 150);
        QVERIFY(luminance(menu.pixel(area.right() + 3, middle)) >= 150);
    }

    void twoRunsWriteTheSameBytes()
    {
        // The second run's folder did not exist before the tool ran, so this also checks that
        // creating it changes nothing in the output.
        for (const Expected& e : kPictures) {
            QFile a(m_first.filePath(QString::fromLatin1(e.file)));
            QFile b(m_second.filePath(QStringLiteral("bin/") + QString::fromLatin1(e.file)));
            QVERIFY(a.open(QIODevice::ReadOnly));
            QVERIFY(b.open(QIODevice::ReadOnly));
            QVERIFY2(a.readAll() == b.readAll(), e.file);
        }
    }

    // The desktop's icon for an icon theme, at the sizes of hicolor.
    void desktopIconAtEverySize()
    {
        QTemporaryDir dir;
        const QString icons = dir.filePath(QStringLiteral("hicolor"));
        // The two extra arguments ask for icons too: a hicolor root and the icon's name, under
        // which one file per size is expected.
        QCOMPARE(run(dir.filePath(QStringLiteral("bin")), nullptr, {icons, QStringLiteral("example.Icon")}), 0);
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QString file = QStringLiteral("%1/%2x%2/apps/example.Icon.png").arg(icons).arg(size);
            const QImage image(file);
            QVERIFY2(!image.isNull(), qPrintable(file));
            QCOMPARE(image.size(), QSize(size, size));
            QVERIFY(image.hasAlphaChannel());
            // A corner shows the panel behind it; the middle is drawn.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QVERIFY(qAlpha(image.pixel(size / 2, size / 2)) > 0);
        }
        // Exactly eight folders under the root, one per size checked above.
        QCOMPARE(QDir(icons).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 8);
    }

    void reportsAFolderItCannotWrite()
    {
        QTemporaryDir dir;
        // A plain file stands where the output folder should be, so the tool cannot make the
        // folder there.
        QFile blocker(dir.filePath(QStringLiteral("taken")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QByteArray errors;
        const int status = run(dir.filePath(QStringLiteral("taken")), &errors);
        // Above zero rules out both success and the -1 of a run that crashed or hung; stderr must
        // name the path.
        QVERIFY(status > 0);
        QVERIFY(errors.contains("taken"));
    }
};

int main(int argc, char* argv[])
{
    // The first argument is the tool to test; everything after it goes to QtTest.
    if (argc < 2) {
        std::fprintf(stderr, "usage: test_artwork PATH-TO-pottiva-artwork [QtTest options]\n");
        return 2;
    }
    const QString tool = QString::fromLocal8Bit(argv[1]);
    // argv is rebuilt without the tool path, since QtTest would otherwise read it as a test
    // function name.
    std::vector<char*> rest{argv[0]};
    for (int i = 2; i < argc; ++i)
        rest.push_back(argv[i]);
    int restCount = int(rest.size());
    // The application and qExec take the trimmed list; the application gets restCount by reference
    // and may strip its own options before QtTest sees them.
    QGuiApplication app(restCount, rest.data());
    ArtworkTest test(tool);
    return QTest::qExec(&test, restCount, rest.data());
}

#include "test_artwork.moc"
