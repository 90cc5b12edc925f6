#pragma once

#include <QWidget>
#include <array>

#include "app/appcontext.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pottiva {

// The new drink window: a name, the ingredients, the mixing instructions
// and a glass; "Save" appends the drink to the drink file.
class nydrink final : public QWidget {
    Q_OBJECT

public:
    explicit nydrink(AppContext& context, QWidget* parent = nullptr);

    // Outer heights in twips: the "Insert:" row hidden below the visible
    // area, and revealed.
    static constexpr int kHeight = 3930;
    static constexpr int kHeightWithInsertRow = 4380;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setOuterHeight(int twips);
    void showInsertRow();
    void insertSpecial(QChar c);
    void showGlass(int index);
    void save();
    // The box that receives the special characters, if one of ours does.
    QPlainTextEdit* insertBox() const;

    AppContext& m_ctx;
    QLineEdit* m_name = nullptr;  // Text1
    QPlainTextEdit* m_ingredients = nullptr;  // Text2
    QPlainTextEdit* m_method = nullptr;  // Text3
    QComboBox* m_glass = nullptr;  // Combo1
    QLabel* m_picture = nullptr;  // Image1
    QPushButton* m_save = nullptr;  // Command1
    QPushButton* m_cancel = nullptr;  // Command2
    QPushButton* m_insert = nullptr;  // Command3
    std::array<QPushButton*, 5> m_special{};  // Command6 ... Command10
};

}  // namespace pottiva
