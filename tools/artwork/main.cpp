// pottiva-artwork OUTDIR [ICONDIR NAME]
//
// Draws every picture the program loads from its folder and writes them into
// OUTDIR; with ICONDIR, also the desktop icon as ICONDIR/SIZExSIZE/apps/NAME.png
// for an icon theme. Run by the build; the output depends on nothing but this
// code and the Liberation fonts, so two runs write the same bytes.

#include "artwork.h"
#include "gifwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

void complain(const QString& message)
{
    std::fprintf(stderr, "pottiva-artwork: %s\n", qPrintable(message));
}

// Each file appears whole or not at all, so that a failed run never leaves a
// truncated picture that looks newer than the tool.
QString writeGifFile(const QString& path, const QImage& image, const art::GifOptions& options)
{
    const QString partial = path + QStringLiteral(".part");
    const QString error = art::writeGif(partial, art::quantise(image, options));
    if (!error.isEmpty()) {
        QFile::remove(partial);
        return error;
    }
    // giflib creates its files readable by the owner only; pictures are for everyone.
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(QFile::encodeName(partial).toStdString(),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                    ec);
    if (!ec)
        fs::rename(QFile::encodeName(partial).toStdString(), QFile::encodeName(path).toStdString(), ec);
    if (ec) {
        QFile::remove(partial);
        return QStringLiteral("%1: cannot put into place: %2").arg(path, QString::fromStdString(ec.message()));
    }
    return {};
}

QString writeQtFile(const QString& path, const QImage& image, const char* format)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1: cannot create: %2").arg(path, file.errorString());
    if (!image.save(&file, format)) {
        file.cancelWriting();
        return QStringLiteral("%1: cannot write the bitmap").arg(path);
    }
    if (!file.commit())
        return QStringLiteral("%1: cannot write: %2").arg(path, file.errorString());
    return {};
}

}  // namespace

int main(int argc, char* argv[])
{
    // Drawing needs fonts but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    if ((args.size() != 2 && args.size() != 4) || args[1].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: pottiva-artwork OUTDIR [ICONDIR NAME]\n");
        return 2;
    }
    const QString outDir = args[1];
    if (!QDir().mkpath(outDir) || !QFileInfo(outDir).isDir()) {
        complain(QStringLiteral("%1: cannot create the folder").arg(outDir));
        return 1;
    }

    for (const QString& family : {QStringLiteral("Arial"), QStringLiteral("Times New Roman")}) {
        const QString found = QFontInfo(QFont(family)).family();
        if (!found.contains(QStringLiteral("Liberation"), Qt::CaseInsensitive))
            complain(QStringLiteral("warning: \"%1\" resolves to \"%2\", not a Liberation font").arg(family, found));
    }

    const QDir dir(outDir);
    for (const art::Picture& picture : art::pictures()) {
        const QImage image = picture.draw();
        if (image.size() != picture.size) {
            complain(QStringLiteral("%1: drawn %2x%3, expected %4x%5")
                         .arg(picture.file)
                         .arg(image.width())
                         .arg(image.height())
                         .arg(picture.size.width())
                         .arg(picture.size.height()));
            return 1;
        }
        const QString path = dir.filePath(picture.file);
        const QString error = picture.kind == art::FileKind::Gif ? writeGifFile(path, image, picture.gif)
                                                                 : writeQtFile(path, image, "BMP");
        if (!error.isEmpty()) {
            complain(error);
            return 1;
        }
    }

    if (args.size() == 4) {
        for (const int size : art::desktopIconSizes()) {
            const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
            if (!QDir().mkpath(folder)) {
                complain(QStringLiteral("%1: cannot create the folder").arg(folder));
                return 1;
            }
            const QString error =
                writeQtFile(QStringLiteral("%1/%2.png").arg(folder, args[3]), art::drawDesktopIcon(size), "PNG");
            if (!error.isEmpty()) {
                complain(error);
                return 1;
            }
        }
    }
    return 0;
}
