#pragma once

#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace pottiva::test {

// The text of a printed PDF as pdftotext reads it back: one list of lines per
// page, each line with its blanks folded to one space and trimmed, empty
// lines left out. Ligatures the font may have drawn read as their letters.
inline QList<QStringList> PdfPages(const QString& pdf)
{
    QList<QStringList> pages;
    if (!QFile::exists(pdf))
        return pages;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return pages;
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.replace(QChar(0xFB01), QStringLiteral("fi")).replace(QChar(0xFB02), QStringLiteral("fl"));
    QStringList raw = text.split(QLatin1Char('\f'));
    if (!raw.isEmpty() && raw.constLast().trimmed().isEmpty())
        raw.removeLast();
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& page : raw) {
        QStringList lines;
        for (QString line : page.split(QLatin1Char('\n'))) {
            line = line.replace(blanks, QStringLiteral(" ")).trimmed();
            if (!line.isEmpty())
                lines.append(line);
        }
        pages.append(lines);
    }
    return pages;
}

// The words of a printed PDF with their boxes (points from the page's top
// left), as pdftotext reads them back.
struct PdfWord {
    QString text;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

inline QList<PdfWord> PdfWords(const QString& pdf)
{
    QList<PdfWord> words;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return words;
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    const QString page = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = word.globalMatch(page); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
    }
    return words;
}

inline QStringList PdfLines(const QString& pdf)
{
    QStringList all;
    for (const QStringList& page : PdfPages(pdf))
        all += page;
    return all;
}

}  // namespace pottiva::test
