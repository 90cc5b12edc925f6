#pragma once

// How a child window comes back when activated, fits its frame, answers
// Enter and Esc, and holds the "&Cookbook" menu while it is loaded.

#include <QObject>
#include <QPointer>
#include <functional>

class QPushButton;
class QWidget;

namespace pottiva {

class AppContext;

// Runs `activated` each time the window becomes the active child window of
// the frame, after returning a minimised or maximised window to its normal
// state (pass nothing for the return alone).
void OnActivation(QWidget* window, std::function<void()> activated = {});

// Runs `look` soon after the window comes back to the user: when it becomes
// the active child window, and when the program becomes the active
// application again (the user may have changed a file in another program
// meanwhile). Runs from the event loop, once for several such moments, so
// that `look` may show a message.
void OnReturn(QWidget* window, std::function<void()> look);

// Makes a child window's frame fit the window's size.
void FitFrame(QWidget* window);

// The program's keys of a window: Enter on a focused push button clicks that
// button, otherwise Enter clicks the window's default button (the one whose
// isDefault() is set); Esc clicks `cancel` when there is one. Every window
// the context shows has the Enter rule; a window adds its cancel button.
void UseDialogKeys(QWidget* window, QPushButton* cancel = nullptr);

// A window that shows or changes recipes keeps the frame's "&Cookbook" menu
// off while it is loaded, so the cookbook is not switched or imported into
// underneath it. The window owns its hold and releases it as it closes (a
// hold that is destroyed releases itself); the menu comes back when the last
// hold is released.
class CookbookMenuHold final : public QObject {
public:
    // With `onActivation` the menu is switched off again each time the
    // window is activated, as some windows do.
    CookbookMenuHold(AppContext& context, QWidget* window, bool onActivation = false);
    ~CookbookMenuHold() override;
    CookbookMenuHold(const CookbookMenuHold&) = delete;
    CookbookMenuHold& operator=(const CookbookMenuHold&) = delete;

    void release();

private:
    QPointer<AppContext> m_ctx;
    bool m_held = true;
};

}  // namespace pottiva
