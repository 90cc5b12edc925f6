#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "data/recipebook.h"
#include "data/textfile.h"
#include "kitchen/arithmetic.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace pottiva {

// The recipe view's strip under the book: the recipe for another number of
// servings (or, where its servings name no number, times a factor), in the
// measures it was written in or in metric or US ones, and a word on the
// lines whose amount could not be computed with. What it chooses is only
// shown; the record stays as it is.
class ScaleBar final : public QWidget {
    Q_OBJECT

public:
    explicit ScaleBar(QWidget* parent = nullptr);

    // Starts over on a record: its own servings, as written.
    void reset(const Recipe& record);

    // How the record is to be shown, with the weights per millilitre of the
    // folder's foods; none while it is shown as written.
    std::optional<kitchen::RecipeRewrite> rewrite(const fs::path& folder) const;

    // What "Save as new recipe..." offers as the new record's name.
    QString suggestedName(const QString& name) const;

    // The lines the shown rewrite left as written, said under the book.
    void showUnusable(const std::vector<std::string>& lines);

Q_SIGNALS:
    void changed();
    // "Save as new recipe...", which is offered while the recipe is not
    // shown as written.
    void saveAsNewRequested();

private:
    double factor() const;
    std::optional<kitchen::MeasureSystem> units() const;

    std::optional<double> m_ownServings;  // the number its servings field names
    int m_startServings = 0;  // the servings box's value when the record was shown

    QLabel* m_servingsLabel = nullptr;
    QSpinBox* m_servings = nullptr;  // ScaleServings
    QLabel* m_factorLabel = nullptr;
    QComboBox* m_factor = nullptr;  // ScaleFactor
    QComboBox* m_units = nullptr;  // ScaleUnits
    QPushButton* m_saveAsNew = nullptr;  // ScaleSave
    QLabel* m_unusable = nullptr;  // ScaleNote
};

// The recipe as `how` shows it (the record itself when none), and the lines
// left as written in `report`.
Recipe ShownAs(const Recipe& record, const std::optional<kitchen::RecipeRewrite>& how,
               kitchen::RewriteReport* report = nullptr);

}  // namespace pottiva
