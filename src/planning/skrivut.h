#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "app/appcontext.h"
#include "kitchen/arithmetic.h"

class QPushButton;
class QRadioButton;

namespace pottiva {

// The print window: the recipe the recipe view handed over, printed whole
// or as a grocery list of its ingredient lines. "Ok" prints and closes.
class SkrivUt final : public QWidget {
    Q_OBJECT

public:
    explicit SkrivUt(AppContext& context, QWidget* parent = nullptr);

    // Opens the window, or brings the open one to the front; either way it
    // takes the recipe the view has just handed over.
    static SkrivUt* open(AppContext& context);

    const RecipeRef& recipe() const { return m_printed; }

private:
    void takeRecipe();
    void accept();
    void closeWindow();

    AppContext& m_ctx;
    RecipeRef m_printed;  // the record to print, its cookbook named
    std::optional<kitchen::RecipeRewrite> m_printedAs;  // as the view showed it
    QRadioButton* m_recipe = nullptr;  // option2
    QRadioButton* m_grocery = nullptr;  // option1
    QPushButton* m_ok = nullptr;  // Command1
    QPushButton* m_cancel = nullptr;  // Command2
};

}  // namespace pottiva
