#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/result.h"

class QFont;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace pottiva {

class AppContext;

// What the recipe editors and the drink editors share: a text box's value
// as the file's bytes, and the controls they are drawn with.
namespace edit {

// A value of a text box as the file's bytes; refused when it holds a
// character that Windows-1252 cannot store, with a message that names the
// field and the character.
Result<std::string> FieldBytes(const QString& text, const QString& field);
// The lines of a multi-line box as a record stores them: every line break
// the user typed ends a line, the text after the last break is the last line.
Result<std::vector<std::string>> BlockLines(const QPlainTextEdit* box, const QString& field);
// A block of a record as one text: the lines with a line break between them
// and none after the last, so that the box gives back the same lines.
QString BlockText(const std::vector<std::string>& lines);

// The editors' controls: their font, a caption label (255 twips
// high) and a standard button (1215 by 375 twips), places in twips.
QFont SansSerif(double points, bool bold = false);
QLabel* Caption(QWidget* parent, const QString& text, int left, int top, int width);
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int left, int top);

// The "Insert:" row of the new-recipe and new-drink windows at `top`: its
// caption (named `labelName`) and a button of `height` twips for each of
// five special characters, Command6 to Command10; a press hands `insert` the
// button's character.
std::array<QPushButton*, 5> SpecialCharacterRow(QWidget* parent, const char* labelName, int top, int height,
                                                const std::function<void(QChar)>& insert);
// "Insert...": the row is for one of the window's two text boxes, so it may
// show only when `box`, the one the focus was last in, is one; otherwise the
// user is told to enter one first.
bool MayShowSpecialCharacterRow(AppContext& ctx, QWidget* window, const QPlainTextEdit* box);

}  // namespace edit
}  // namespace pottiva
