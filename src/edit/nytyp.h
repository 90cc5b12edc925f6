#pragma once

#include <QWidget>

#include "app/appcontext.h"
#include "app/windowkeys.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pottiva {

// The dish type editor: the types of "typer.txt" in a sorted list, changed
// in the list and written only by "Ok".
class nytyp final : public QWidget {
    Q_OBJECT

public:
    explicit nytyp(AppContext& context, QWidget* parent = nullptr);

    QStringList types() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void add();
    void remove();
    void accept();

    AppContext& m_ctx;
    CookbookMenuHold* m_menuHold = nullptr;
    QListWidget* m_list = nullptr;  // List1
    QLineEdit* m_name = nullptr;  // Text1
    QPushButton* m_add = nullptr;  // Command1
    QPushButton* m_delete = nullptr;  // Command4
    QPushButton* m_ok = nullptr;  // Command2
    QPushButton* m_cancel = nullptr;  // Command3
};

}  // namespace pottiva
