#pragma once

// The real printer dialog and preview, worked with the mouse and the keys
// as a person works them, for tests that print through them.

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace pottiva::test {

// Runs `step` on the modal dialog of type D once it is up, from inside its
// own event loop. Deleting the answered timer calls it off.
template <class D>
QTimer* WhenShown(const std::function<void(D*)>& step)
{
    // Owned by the application, so a dialog that never comes leaves no timer behind.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, step] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            step(dialog);
        }
    });
    poll->start(20);
    return poll;
}

// The button of a dialog that shows `caption` (its shortcut mark left out).
inline QPushButton* ButtonCalled(QWidget* dialog, const QString& caption)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == caption)
            return b;
    }
    return nullptr;
}

// When the printer dialog comes up: types `pdf` as the file to print to and
// clicks `button` ("Print", "Print preview") once. `pressed` tells whether
// the button was there to click.
inline void PrintToFileWith(const QString& pdf, const QString& button, bool* pressed = nullptr)
{
    if (pressed != nullptr)
        *pressed = false;
    WhenShown<QPrintDialog>([pdf, button, pressed](QPrintDialog* dialog) {
        if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
            file->setFocus();
            QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(file, Qt::Key_Delete);
            QTest::keyClicks(file, pdf);
        }
        QPushButton* b = ButtonCalled(dialog, button);
        if (b == nullptr) {
            dialog->reject();
            return;
        }
        if (pressed != nullptr)
            *pressed = true;
        QTest::mouseClick(b, Qt::LeftButton);
    });
}

// When the print preview comes up: presses its own print button, or with
// `print` false closes it with Esc.
inline void AnswerPreview(bool print, bool* shown = nullptr)
{
    if (shown != nullptr)
        *shown = false;
    WhenShown<QPrintPreviewDialog>([print, shown](QPrintPreviewDialog* dialog) {
        if (shown != nullptr)
            *shown = true;
        if (!print) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        for (QToolButton* b : dialog->findChildren<QToolButton*>()) {
            if (b->defaultAction() != nullptr && b->defaultAction()->text() == QStringLiteral("Print")) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        dialog->reject();
    });
}

}  // namespace pottiva::test
