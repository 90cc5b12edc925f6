#pragma once

#include <QWidget>
#include <cstddef>

#include "app/appcontext.h"
#include "data/textfile.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pottiva {

// The cookbook chooser: open another cookbook, delete one, start a new one.
class Valj final : public QWidget {
    Q_OBJECT

public:
    explicit Valj(AppContext& context, QWidget* parent = nullptr);

    // The list filled again from the catalogue with nothing selected, as it
    // stands after a new book was added.
    void refill();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fills the list sorted; with `selectCurrent` the open book (or else the
    // last name) is selected.
    void fill(bool selectCurrent);
    void lookAtCatalogue();
    void use();
    void remove();
    void addNew();

    AppContext& m_ctx;
    QLabel* m_label = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_use = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_cancel = nullptr;
    ChangeWatch m_watch;  // the catalogue as the list was filled from it
};

}  // namespace pottiva
