#pragma once

#include <QWidget>

#include "app/appcontext.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pottiva {

// The vocabulary editor: the entries of "sok.txt" in a sorted list, changed
// in the list and written as a whole by "&Ok".
class listan final : public QWidget {
    Q_OBJECT

public:
    explicit listan(AppContext& context, QWidget* parent = nullptr);

    QStringList words() const;

private:
    void add();
    void remove();
    void accept();
    void showCount();

    AppContext& m_ctx;
    QListWidget* m_list = nullptr;  // List1
    QLineEdit* m_word = nullptr;  // Text1
    QPushButton* m_add = nullptr;  // Command1
    QPushButton* m_delete = nullptr;  // Command2
    QLabel* m_count = nullptr;  // Label3
    QPushButton* m_ok = nullptr;  // Command3
    QPushButton* m_cancel = nullptr;  // Command4
};

}  // namespace pottiva
