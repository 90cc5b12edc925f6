#pragma once

// What every child window repeats: how it is named when another window opens
// it, how it comes back when activated, its Enter and Esc keys, how it shows
// an error, the order of its sorted lists and its hold on the "&Cookbook" menu.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>

#include "data/result.h"

class QCollator;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

namespace pottiva {

class AppContext;

// The name a window is opened by. Only the constants below exist, so a
// misspelt name does not compile.
class WindowName {
public:
    constexpr explicit WindowName(const char* text) : m_text(text) { }
    QString text() const { return QString::fromLatin1(m_text); }
    constexpr const char* c_str() const { return m_text; }

private:
    const char* m_text;
};

namespace window {
inline constexpr WindowName recept{"recept"};
inline constexpr WindowName Visa{"Visa"};
inline constexpr WindowName visabild{"visabild"};
inline constexpr WindowName NyttRecept{"NyttRecept"};
inline constexpr WindowName RedigeraRecept{"RedigeraRecept"};
inline constexpr WindowName nytyp{"nytyp"};
inline constexpr WindowName listan{"listan"};
inline constexpr WindowName frmAdd{"frmAdd"};
inline constexpr WindowName Valj{"Valj"};
inline constexpr WindowName frmWhereDownload{"frmWhereDownload"};
inline constexpr WindowName frmWhereImport{"frmWhereImport"};
inline constexpr WindowName frmBackup{"frmBackup"};
inline constexpr WindowName MealMasterImport{"MealMasterImport"};
inline constexpr WindowName ImportCookbook{"ImportCookbook"};
inline constexpr WindowName HtmlExport{"HtmlExport"};
inline constexpr WindowName Sok{"Sok"};
inline constexpr WindowName kylen{"kylen"};
inline constexpr WindowName Indx{"Indx"};
inline constexpr WindowName cal{"cal"};
inline constexpr WindowName frmMenu{"frmMenu"};
inline constexpr WindowName SkrivUt{"SkrivUt"};
inline constexpr WindowName drinkar{"drinkar"};
inline constexpr WindowName VisaDrink{"VisaDrink"};
inline constexpr WindowName nydrink{"nydrink"};
inline constexpr WindowName editdrink{"editdrink"};
inline constexpr WindowName frmDownload{"frmDownload"};
inline constexpr WindowName DownloadStart{"DownloadStart"};
inline constexpr WindowName frmUpload{"frmUpload"};
}  // namespace window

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

// A control that has no text of its own is known by the label that names
// it: the label becomes its buddy and its accessible name ("Available
// books" for "Available &books:").
void NameByLabel(QLabel* label, QWidget* control);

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

// The order of the program's sorted lists: alphabetical ignoring case, in the
// user's locale.
const QCollator& ListCollator();
// Inserts into a sorted list after every item that sorts alike, so equal
// items keep the order they came in. Returns the row the item took.
int InsertSorted(QListWidget* list, QListWidgetItem* item);
int InsertSorted(QListWidget* list, const QString& text);
// Fills an empty list at once, in the same order.
void FillSorted(QListWidget* list, QStringList items);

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
