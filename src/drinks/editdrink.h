#pragma once

#include <QWidget>
#include <string>

#include "app/appcontext.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pottiva {

// The edit drink window: the ingredients, the mixing instructions and the
// glass of one drink; "Ok" writes its record anew in its place. The name
// cannot change here.
class editdrink final : public QWidget {
    Q_OBJECT

public:
    // `name` as the drink file holds it.
    editdrink(AppContext& context, std::string name, QWidget* parent = nullptr);

    // False when the drink could not be read; the window then says so and
    // closes.
    bool loaded() const { return m_loaded; }

private:
    void load();
    void showGlass(int index);
    void save();

    AppContext& m_ctx;
    std::string m_name;
    bool m_loaded = false;
    QLabel* m_title = nullptr;  // Label1
    QPlainTextEdit* m_ingredients = nullptr;  // Text1
    QPlainTextEdit* m_method = nullptr;  // Text2
    QComboBox* m_glass = nullptr;  // Combo1
    QLabel* m_picture = nullptr;  // Image1
    QLabel* m_glassName = nullptr;  // label3
    QPushButton* m_ok = nullptr;  // Command1
    QPushButton* m_cancel = nullptr;  // Command2
};

}  // namespace pottiva
