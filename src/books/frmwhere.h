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
