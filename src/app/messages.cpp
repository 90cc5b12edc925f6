/*
 * Shows errors and the case of a recipe its cookbook no longer holds as exclamation message boxes
 * through the desktop, holds a message raised while a window loads until the event loop runs, and
 * turns the program's bar-separated file-dialog filters into the desktop dialogs' form.
 */
#include "app/messages.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "app/appcontext.h"
#include "app/qtext.h"

namespace pottiva {

void ShowError(AppContext& context, QWidget* parent, const Error& error, const QString& title)
{
    context.desktop().message(parent, FromMessage(error.message), title, Desktop::Icon::Exclamation, true);
}

QString RecipeGoneText(const std::string& name, const std::string& bookFile, const QString& ending)
{
    return QStringLiteral("The recipe \"%1\" is no longer in the cookbook %2").arg(FromFile(name), FromFile(bookFile))
           + ending;
}

void ReportRecipeGone(AppContext& context, QWidget* parent, const std::string& name, const std::string& bookFile)
{
    context.desktop().message(parent, RecipeGoneText(name, bookFile), QStringLiteral("Error"),
                              Desktop::Icon::Exclamation, true);
}

void ReportWhenShown(AppContext& context, QWidget* window, const QString& text, const QString& title, bool thenClose)
{
    // A zero-time single shot runs once control is back in the event loop and is dropped if the
    // window is deleted first; the guarded pointer covers the window going while the box is up.
    QTimer::singleShot(0, window, [&context, window = QPointer<QWidget>(window), text, title, thenClose] {
        context.desktop().message(window, text, title, Desktop::Icon::Exclamation, true);
        // The program may have been closed while the message was up.
        if (thenClose && window)
            window->close();
    });
}

QString DialogFilter(std::string_view filter)
{
    const QStringList parts = FromMessage(std::string(filter)).split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken two at a time; a last description without patterns is dropped.
    // "Text|*.txt;*.doc" gives "Text (*.txt *.doc)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& text = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (text.contains(QLatin1Char('(') + patterns + QLatin1Char(')')))
            out.append(text);
        else
            out.append(text + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

}  // namespace pottiva
