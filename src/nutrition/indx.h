#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <optional>

#include "app/appcontext.h"
#include "nutrition/nutritiontable.h"
#include "nutrition/piechart.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTableWidget;

namespace pottiva {

// The colour of a sector and of its swatch in the legend.
QColor PieQColor(PieSlice slice);

// Draws the chart's lines as they are, 2 pixels wide, over whatever the
// painter's surface holds: nothing is erased first, so the chart of one
// ingredient is painted over the chart of the one before.
void PaintPieChart(QPainter& painter, const PieChart& chart);

// The nutrition index: the whole table in a grid, a find by the start of a
// name, and a pie chart of what a clicked ingredient is made of.
class Indx final : public QWidget {
    Q_OBJECT

public:
    explicit Indx(AppContext& context, QWidget* parent = nullptr);

    // Opens the window, or brings the open one to the front, maximised as
    // the welcome screen shows it.
    static Indx* open(AppContext& context);

    // The find of "Go" and of Enter in the find box.
    void find();
    // What a click on a data row does: the row's name above the chart, the
    // whole row selected, the chart drawn.
    void showIngredient(int row);
    // The size chosen in the font list.
    void applyFontSize(int size);

    // The window's drawing surface, where the chart stays until the next
    // one is painted over it.
    const QImage& surface() const { return m_surface; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void loadTable();
    void layOutGrid();
    void growSurface();

    AppContext& m_ctx;
    NutritionTable m_table;  // as the grid shows it, row for row

    QComboBox* m_sizes = nullptr;  // Combo1
    QLineEdit* m_findText = nullptr;  // Text1
    QPushButton* m_go = nullptr;  // Command1
    QTableWidget* m_grid = nullptr;  // Grid1
    QLabel* m_name = nullptr;  // Label2

    QImage m_surface;
};

}  // namespace pottiva
