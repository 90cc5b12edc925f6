/*
 * Watches window activations across the program and asks whether to merge conflict copies in the
 * program folder. An activation only schedules check through a zero-delay timer, so the question
 * is raised after the event has been handled. m_asking keeps activations caused by the question
 * itself from scheduling another check. m_declined remembers the copies already refused.
 */
#include "books/conflictprompt.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "app/appcontext.h"
#include "books/conflicts.h"

namespace pottiva {

ConflictPrompt::ConflictPrompt(AppContext& context) : QObject(&context), m_context(context)
{
    // The frame and the program's other top-level windows tell of their
    // activation as events; the child windows in the frame through the area.
    qApp->installEventFilter(this);
    if (QMdiArea* area = context.area()) {
        // A null window means none is active, so it schedules no check.
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w != nullptr && !m_asking)
                QTimer::singleShot(0, this, &ConflictPrompt::check);
        });
    }
    // Once the frame is up: the question needs a window to stand over.
    QTimer::singleShot(0, this, &ConflictPrompt::check);
}

bool ConflictPrompt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType() && !m_asking) {
        QTimer::singleShot(0, this, &ConflictPrompt::check);
    }
    // Returning false passes every event on to its receiver; the filter only watches.
    return false;
}

void ConflictPrompt::check()
{
    // While another box is up no question is asked; a later activation calls check again.
    if (m_asking || m_context.desktop().boxUp())
        return;
    auto copies = FindConflictCopies(m_context.folder());
    if (!copies || copies->empty())
        return;
    // The question comes back only when at least one copy has not been declined: after declining A
    // and B, a new copy C asks about all three.
    const bool known = std::all_of(copies->begin(), copies->end(),
                                   [this](const ConflictCopy& c) { return m_declined.count(c.copy) != 0; });
    if (known)
        return;
    m_asking = true;
    QWidget* parent = m_context.area() ? m_context.area()->window() : nullptr;
    const QString title = QStringLiteral("Pottiva");
    const bool merge =
        m_context.desktop().question(parent,
                                     QStringLiteral("Recipes were changed on two machines at once: merge them?"),
                                     title);
    if (!merge) {
        for (const ConflictCopy& c : *copies)
            m_declined.insert(c.copy);
        m_asking = false;
        return;
    }
    // Agreeing forgets every earlier refusal, because the merge handles every copy it finds.
    m_declined.clear();
    auto done = MergeConflictCopies(m_context.folder());
    if (done)
        m_context.desktop().message(parent, QString::fromStdString(*done), title, Desktop::Icon::Information);
    else
        m_context.desktop().message(parent, QString::fromStdString(done.error().message), title,
                                    Desktop::Icon::Exclamation, true);
    m_asking = false;
}

}  // namespace pottiva
