#pragma once

#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <QWidget>

namespace pottiva {

// Makes `button` the window's default (Enter) or cancel (Esc) button. The
// keys act in the window that has the focus only: every child window of the
// frame has its own.
inline void BindKeys(QWidget* window, const QList<QKeySequence>& keys, QPushButton* button)
{
    auto* action = new QAction(window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(action, &QAction::triggered, button, [button] {
        if (button->isEnabled())
            button->click();
    });
    window->addAction(action);
}

inline QList<QKeySequence> EnterKeys()
{
    return {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
}

inline QList<QKeySequence> EscapeKeys()
{
    return {QKeySequence(Qt::Key_Escape)};
}

}  // namespace pottiva
