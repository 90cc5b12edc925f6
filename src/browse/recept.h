#pragma once

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/appcontext.h"
#include "app/windowkeys.h"
#include "browse/booklayout.h"
#include "browse/bookpages.h"
#include "browse/booksort.h"
#include "data/textfile.h"

class QDrag;
class QFrame;
class QKeyEvent;
class QMimeData;

namespace pottiva {

// The recipe list: the names of the open cookbook laid out like a printed
// book, in columns under letter headings, turned sideways a column at a time
// or to a letter. A click on a name opens it in the recipe view; holding the
// button picks the name up for the "Edit", "Delete" and "Upload" buttons.
// From the keyboard one name at a time is the page's place in the Tab
// order: the arrow keys, Home and End walk the names and turn the book,
// Enter opens, and the menu key offers what a drop would do.
//
// Every name and heading has its label number, caption and place for the
// whole life of the window, as if each were a label of its own; only the
// columns in the window are given real labels ("ratt(i)", "bokstav(j)"), so
// that a cookbook of many thousand recipes opens and turns at once.
class recept final : public QWidget {
    Q_OBJECT

public:
    explicit recept(AppContext& context, QWidget* parent = nullptr);

    // Refills the sorted list and the count line from the window's cookbook.
    void FillRecipeList();
    // Lays the book out again when its cookbook changed underneath the
    // window (another program, the text editor): answers whether it did.
    // The window looks when it is activated and before it acts on a name.
    bool lookAtBook();
    // The cookbook the window was opened on, which it shows and changes.
    const std::string& bookFile() const { return m_file; }

    // The sorted list: the 25 headings ("A -------") and the names.
    QStringList listEntries() const;
    // The labels of the book, numbered from 1 as they were laid out. The
    // caption of a deleted recipe's label is empty; label 0 is nobody.
    int recipeLabelCount() const { return m_pages.recipeCount(); }
    int headingLabelCount() const { return m_pages.headingCount(); }
    QString recipeCaption(int index) const;
    QString headingCaption(int index) const;
    // Where a label stands now, in twips; whether it is shown at all.
    TwipPoint recipePlace(int index) const;
    TwipPoint headingPlace(int index) const;
    bool recipeShown(int index) const;
    // The real label of a recipe or heading while its column is in the
    // window, else null.
    QLabel* recipeLabel(int index) const;
    QLabel* headingLabel(int index) const;

    // ">" and "<" (false when the book does not move) and a letter button.
    bool scrollRight();
    bool scrollLeft();
    void turnToLetter(int index);
    int columnsTurned() const { return m_pages.columnsTurned(); }

    // The name the keyboard stands on (a recipe label number, 0 for none)
    // and its label, which takes the focus for the whole page.
    int currentName() const;
    QLabel* currentNameLabel() const { return shownLabel(m_cursor); }

    // Dragging a name. The drag itself runs through `DragRunner`, which
    // by default runs the desktop's drag and drop; tests replace it to see
    // that a drag started and then drop on a target themselves.
    enum class DragPicture { Drag, Drop, No };
    using DragRunner = std::function<void(QDrag& drag)>;
    void setDragRunner(DragRunner runner) { m_dragRunner = std::move(runner); }
    DragPicture dragPicture() const { return m_dragPicture; }
    int dragIndex() const { return m_dragIndex; }
    // The format a dragged name travels in.
    static QString dragFormat();
    // Timer2: the button may have been held long enough to drag.
    void holdElapsed();
    // The clock (milliseconds) that decides how long a button was held.
    using HoldClock = std::function<qint64()>;
    void setHoldClock(HoldClock clock) { m_clock = std::move(clock); }

    QSize sizeHint() const override { return m_size; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    void layOutBook();
    // The controls and the book as wide and high as the window is now.
    void placeControls();
    void reshapeBook();
    void showColumns();
    QLabel* labelFor(const PageEntry& entry, int entryIndex, int roomPx, std::size_t& usedRecipes,
                     std::size_t& usedHeadings);
    QLabel* shownLabel(int entry) const;
    void recipeDeleted(const std::string& bookFile, const std::string& name, std::size_t occurrence);
    void layOutAgain();
    bool stillThere(int& label);

    void pointAt(QLabel* label);
    void hideUnderline();
    void press(QLabel* label);
    void release();
    void startDrag();
    void setDragPictureFor(QWidget* control);
    void dropOn(QWidget* control, int index);
    void buttonMessage();

    enum class NameAction { Open, Edit, Delete, Upload, Shop, MealMaster };
    void act(NameAction action, int label);
    void openRecipe(int label);
    void putOnShoppingList(int label);
    void exportMealMaster(int label);
    void moveCursor(int entry);
    bool nameKey(QLabel* label, QKeyEvent* event);
    void nameMenu(QLabel* label, const QPoint& globalPos);
    void markFocus(QLabel* label, bool focused);
    bool pageHasFocus() const;

    AppContext& m_ctx;
    CookbookMenuHold* m_menuHold = nullptr;
    QSize m_size;
    int m_viewWidth = 0;  // twips
    int m_rows = kBookColumnEntries;  // entries to a column

    std::array<QFrame*, 2> m_lines{};  // Line1, Line2
    QLabel* m_background = nullptr;  // Image1
    QLabel* m_count = nullptr;  // Label4
    QLabel* m_underline = nullptr;  // Label3
    QToolButton* m_new = nullptr;  // Command2
    QToolButton* m_edit = nullptr;  // Command3
    QToolButton* m_delete = nullptr;  // Command9
    QToolButton* m_upload = nullptr;  // Command6
    QToolButton* m_types = nullptr;  // Command5
    QToolButton* m_help = nullptr;  // Command1
    QPushButton* m_left = nullptr;  // Command8
    QPushButton* m_right = nullptr;  // Command4
    std::array<QPushButton*, kBookLetterCount> m_letters{};  // Command10
    QLabel* m_imgDrag = nullptr;
    QLabel* m_imgDrop = nullptr;
    QLabel* m_imgNo = nullptr;
    QTimer* m_hold = nullptr;  // Timer2

    std::string m_file;  // the cookbook the window shows
    // The names as the cookbook lists them, and List1 as headings and name
    // numbers: shared with every window that read the same cookbook.
    std::shared_ptr<const SortedBook> m_book;
    BookPages m_pages;
    ChangeWatch m_watch;  // the cookbook as the book was laid out

    // The labels in the window, reused as the book turns.
    std::vector<QLabel*> m_recipeLabels;
    std::vector<QLabel*> m_headingLabels;
    // Made once: every label of the book shares them.
    QFont m_recipeFont;
    QFont m_headingFont;
    std::vector<QLabel*> m_entryLabel;  // entry -> its label while in the window
    std::vector<int> m_shownEntries;
    int m_cursor = -1;  // the entry the keyboard stands on

    enum class Hold { Idle, Pressed, Dragging };
    Hold m_holdState = Hold::Idle;
    int m_dragIndex = 0;
    HoldClock m_clock;
    qint64 m_pressedAt = 0;
    QPointer<QLabel> m_pressed;
    DragPicture m_dragPicture = DragPicture::Drag;
    DragRunner m_dragRunner;
    bool m_inDrag = false;
    std::function<void()> m_pendingDrop;
    bool m_closed = false;
};

}  // namespace pottiva
