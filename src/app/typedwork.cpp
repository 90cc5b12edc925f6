/*
 * Tracks unsaved edits by snapshot. MarkUnchanged stores two dynamic properties on the window: a
 * list of "objectName=value" strings for its editable boxes, and the save button. HasUnsavedWork
 * takes a fresh snapshot and compares it with the stored one. A window that was never marked, or
 * is hidden, counts as having nothing unsaved.
 */
#include "app/typedwork.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTextEdit>
#include <QVariant>

namespace pottiva {

namespace {

const char* const kSnapshot = "pottivaTypedWork";
const char* const kSaveButton = "pottivaSaveButton";

// Every box a user types into or chooses in, in the window's own order.
QStringList Snapshot(const QWidget* window)
{
    QStringList out;
    // findChildren searches recursively, so boxes inside nested containers count too. Entries are
    // compared by position, so boxes that share an objectName still count separately.
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (const auto* line = qobject_cast<const QLineEdit*>(w); line != nullptr && !line->isReadOnly())
            out << line->objectName() + QLatin1Char('=') + line->text();
        else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w); plain != nullptr && !plain->isReadOnly())
            out << plain->objectName() + QLatin1Char('=') + plain->toPlainText();
        else if (const auto* rich = qobject_cast<const QTextEdit*>(w); rich != nullptr && !rich->isReadOnly())
            out << rich->objectName() + QLatin1Char('=') + rich->toPlainText();
        else if (const auto* combo = qobject_cast<const QComboBox*>(w))
            out << combo->objectName() + QLatin1Char('=') + combo->currentText();
        else if (const auto* check = qobject_cast<const QCheckBox*>(w))
            out << check->objectName() + QLatin1Char('=') + QString::number(check->checkState());
    }
    return out;
}

}  // namespace

void MarkUnchanged(QWidget* window, QAbstractButton* save)
{
    window->setProperty(kSnapshot, Snapshot(window));
    // If nothing was stored, the property is invalid, value<QObject*> gives null, and SaveButtonOf
    // returns null.
    window->setProperty(kSaveButton, QVariant::fromValue(static_cast<QObject*>(save)));
}

bool HasUnsavedWork(const QWidget* window)
{
    const QVariant marked = window->property(kSnapshot);
    if (!marked.isValid() || !window->isVisible())
        return false;
    return marked.toStringList() != Snapshot(window);
}

QAbstractButton* SaveButtonOf(const QWidget* window)
{
    return qobject_cast<QAbstractButton*>(window->property(kSaveButton).value<QObject*>());
}

}  // namespace pottiva
