#pragma once

// How a window shows what went wrong, and the filters of its file dialogs.

#include <QString>
#include <string>
#include <string_view>

#include "data/result.h"

class QWidget;

namespace pottiva {

class AppContext;

// The one way a window shows an error of the logic.
void ShowError(AppContext& context, QWidget* parent, const Error& error,
               const QString& title = QStringLiteral("Error"));
// The message for a recipe that its cookbook no longer holds (deleted or
// renamed since the window showed it): "The recipe "X" is no longer in the
// cookbook BOOK.TXT" and `ending` (a full stop unless given).
QString RecipeGoneText(const std::string& name, const std::string& bookFile,
                       const QString& ending = QStringLiteral("."));
void ReportRecipeGone(AppContext& context, QWidget* parent, const std::string& name, const std::string& bookFile);
// Shows a message once the window is on screen and, when `thenClose` is set,
// closes the window afterwards: for what goes wrong while a window loads.
void ReportWhenShown(AppContext& context, QWidget* window, const QString& text, const QString& title, bool thenClose);

// A file dialog's filter as the program's texts write it ("Pottiva
// (*.pvx)|*.pvx|All files (*.*)|*.*": pairs of a description and its
// patterns) in the form the desktop's dialogs take ("Pottiva (*.pvx);;All
// files (*.*)"). A description that does not show its patterns gets them.
QString DialogFilter(std::string_view filter);

}  // namespace pottiva
