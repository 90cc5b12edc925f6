#pragma once

#include <QWidget>
#include <cstddef>

#include "app/appcontext.h"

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
};

// The title and file name of a new cookbook; opened by the chooser, which
// tells how many books its list holds.
class nybok final : public QWidget {
    Q_OBJECT

public:
    nybok(AppContext& context, std::size_t books, QWidget* parent = nullptr);

private:
    void ok();

    AppContext& m_ctx;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_file = nullptr;
};

// The destination chooser: which cookbook receives imported or downloaded
// recipes. It opens in its download form.
class frmWhere final : public QWidget {
    Q_OBJECT

public:
    explicit frmWhere(AppContext& context, QWidget* parent = nullptr);

    // The import form: the check box cleared and locked, the button "Import".
    void setImportForm();

private:
    void go();

    AppContext& m_ctx;
    QComboBox* m_books = nullptr;
    QCheckBox* m_check = nullptr;
    QPushButton* m_go = nullptr;
};

}  // namespace pottiva
