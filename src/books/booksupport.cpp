/*
 * Helpers that the cookbook windows share. They move titles between std::string and Qt byte arrays
 * without any text decoding, and build push buttons with object names. They also load the
 * catalogue, showing an error if it fails, pick the row a list opens on, and show refusals without
 * an icon.
 */
#include "books/booksupport.h"

#include <QPushButton>
#include <algorithm>

#include "app/appcontext.h"
#include "app/messages.h"
#include "app/qtext.h"

namespace pottiva::books {

QByteArray Bytes(const std::string& s)
{
    // The explicit size copies exactly the string's bytes, so zero bytes inside a title are kept
    // rather than ending it.
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

std::string Bytes(const QVariant& v)
{
    const QByteArray b = v.toByteArray();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

QPushButton* Button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

std::optional<Catalogue> LoadCatalogue(AppContext& ctx, QWidget* window)
{
    auto cat = ReadCatalogue(ctx.folder(), ctx.state().currentFile);
    if (!cat) {
        ShowError(ctx, window, cat.error());
        return std::nullopt;
    }
    return std::move(*cat);
}

int CurrentRow(const std::vector<std::string>& titles, const std::optional<std::string>& current)
{
    if (current) {
        const auto it = std::find(titles.begin(), titles.end(), *current);
        if (it != titles.end())
            return static_cast<int>(it - titles.begin());
    }
    // With no open book, or with a book whose title is not listed, the last row is chosen; an
    // empty list gives -1.
    return static_cast<int>(titles.size()) - 1;
}

void ShowRefusal(AppContext& ctx, QWidget* window, const Error& error, const QString& title)
{
    ctx.desktop().message(window, FromMessage(error.message), title, Desktop::Icon::None, true);
}

}  // namespace pottiva::books
