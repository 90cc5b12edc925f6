#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QToolBar>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/appcontext.h"
#include "app/windowkeys.h"
#include "browse/booklayout.h"
#include "browse/booksort.h"
#include "data/recipebook.h"
#include "data/textfile.h"
#include "kitchen/arithmetic.h"

namespace pottiva {

// The recipe view: one recipe of the open cookbook on the picture of an
// open book, with steps through the book in alphabetical order, bigger and
// normal text, and a toolbar for what can be done with the recipe.
class ScaleBar;

class Visa final : public QWidget {
    Q_OBJECT

public:
    explicit Visa(AppContext& context, QWidget* parent = nullptr);

    // How every opener shows the recipe to show: opens the view, or brings
    // the open one to the front and shows the recipe again, from the
    // cookbook recipeToShow names or else the open one, the record it says
    // among those of its name. The
    // caption becomes "Read recipe: " and the name. A recipe the cookbook
    // does not hold is said so, and no view shows it: null then.
    static Visa* open(AppContext& context);

    // Reads the recipe to show and fills the window.
    void ShowRecipe();

    // ">" and "<": the next or previous name, round the ends.
    void forward();
    void back();
    // "+" and "-".
    void zoomIn();
    void zoomOut();
    const ViewZoom& zoom() const { return m_zoom; }

    // The sorted names the steps run through, and which one is shown.
    QStringList names() const;
    int selectedName() const { return m_selected; }

    // The toolbar, by its buttons' captions.
    void print();
    void editRecipe();
    void search();
    void showPicture();
    void deleteRecipe();
    void upload();
    void saveHtml();
    // "Save as new recipe...": what is shown, as a record of its own.
    void saveAsNew();
    void nutrition();
    // The recipe as its cookbook holds it, as a Meal-Master file.
    void saveMealMaster();

    // What the view shows at this moment, which is what a page of the
    // recipe is made from: the name, servings and time labels, the
    // ingredient label, and the method box as it stands, with whatever the
    // user typed into it.
    struct Shown {
        QString name;
        QString servings;
        QString time;
        QString ingredients;
        QString method;
    };
    Shown shownTexts() const;
    // The record shown: what every action of the toolbar acts on.
    RecipeRef shownRecipe() const;
    // How the record is shown: scaled, in other measures, or as written
    // (none).
    std::optional<kitchen::RecipeRewrite> shownRewrite() const;

    QSize sizeHint() const override { return m_size; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void closeWindow();
    void applyZoom();
    int ingredientWidth() const;
    void step(int direction);
    bool showRecord(const std::string& name, int position = -1, bool anew = true);
    void fillPage();
    void fillNames(const std::string& name, int position = -1);
    bool stillShown();
    void recipeDeleted(const std::string& bookFile, const std::string& name, std::size_t occurrence);

    AppContext& m_ctx;
    CookbookMenuHold* m_menuHold = nullptr;
    std::string m_file;  // the cookbook the window shows
    QSize m_size;

    QLabel* m_book = nullptr;  // Picture1
    QLabel* m_name = nullptr;  // Label1
    QLabel* m_servings = nullptr;  // Label2
    QLabel* m_time = nullptr;  // Label3
    QWidget* m_panel = nullptr;  // Picture3
    QLabel* m_ingredients = nullptr;  // text1
    QScrollBar* m_scroll = nullptr;  // VScroll1
    QPlainTextEdit* m_method = nullptr;  // Text2
    QPushButton* m_back = nullptr;  // Command8
    QPushButton* m_forward = nullptr;  // Command7
    QPushButton* m_zoomIn = nullptr;  // Command9
    QPushButton* m_zoomOut = nullptr;  // Command10
    QToolBar* m_toolbar = nullptr;  // Toolbar1
    ScaleBar* m_scale = nullptr;  // under the book

    ViewZoom m_zoom;
    std::string m_shown;  // the shown name as the cookbook holds it
    std::size_t m_occurrence = 0;  // which record of that name
    Recipe m_record;  // as the cookbook holds it; the page may show it scaled
    QString m_methodShown;  // the method as last put on the page
    ChangeWatch m_watch;  // the cookbook as the view last read it
    // List1: the names as the cookbook stood when the view last read it,
    // and the place of the shown record among them.
    std::shared_ptr<const SortedBook> m_sorted;
    int m_selected = -1;
    bool m_closed = false;
};

}  // namespace pottiva
