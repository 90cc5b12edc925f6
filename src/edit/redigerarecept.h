#pragma once

#include <QWidget>
#include <cstddef>
#include <string>

#include "app/appcontext.h"
#include "app/windowkeys.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pottiva {

// The edit recipe window: the recipe to edit in its fields, everything but
// the name changeable; "Save" writes the record back in its place.
class RedigeraRecept final : public QWidget {
    Q_OBJECT

public:
    explicit RedigeraRecept(AppContext& context, QWidget* parent = nullptr);

    // False when the recipe could not be read; the window then reports it
    // and closes.
    bool loaded() const { return m_loaded; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void save();
    void choosePicture();

    AppContext& m_ctx;
    CookbookMenuHold* m_menuHold = nullptr;
    std::string m_recipe;  // the recipe to edit, as the file holds its name
    std::string m_file;  // the cookbook the window was opened on
    std::size_t m_occurrence = 0;  // which record of that name
    bool m_loaded = false;
    QLineEdit* m_name = nullptr;  // t1
    QLineEdit* m_servings = nullptr;  // t2
    QLineEdit* m_time = nullptr;  // t3
    QComboBox* m_type = nullptr;  // Combo1
    QPlainTextEdit* m_ingredients = nullptr;  // t4
    QPlainTextEdit* m_method = nullptr;  // t5
    QPushButton* m_save = nullptr;  // Command1
    QPushButton* m_cancel = nullptr;  // Command2
    QPushButton* m_picture = nullptr;  // Command3
    QPushButton* m_help = nullptr;  // Command4
};

}  // namespace pottiva
