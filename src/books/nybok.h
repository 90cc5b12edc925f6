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

}  // namespace pottiva
