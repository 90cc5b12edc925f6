/*
 * Converts between the data files' Windows-1252 bytes and Qt strings by way of UTF-8, using the
 * codec's Cp1252ToUtf8 and Utf8ToCp1252. It also turns UTF-8 messages into QString.
 */
#include "app/qtext.h"

#include "data/codec.h"

namespace pottiva {

QString FromFile(std::string_view cp1252)
{
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

QStringList FromFile(const std::vector<std::string>& lines)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& l : lines)
        out.append(FromFile(l));
    return out;
}

Result<std::string> ToFile(const QString& text)
{
    return Utf8ToCp1252(text.toStdString());
}

QString FromMessage(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace pottiva
