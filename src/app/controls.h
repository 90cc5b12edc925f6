#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace pottiva {

// Controls placed as the windows were drawn, in twips, and named as the
// tests and the screen reader find them. A command button is 375 twips high
// and a caption 255, as on every window of the program.
QPushButton* PlacedButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width);
QLabel* PlacedLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width);

// A face of its own for a control, where the window was drawn with one.
QFont NamedFont(const char* family, double points, bool bold = false, bool italic = false);

}  // namespace pottiva
