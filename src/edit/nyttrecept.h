#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "app/appcontext.h"
#include "app/windowkeys.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTimer;

namespace pottiva {

// The new recipe window: the user types a recipe, "Save" appends it to the
// open cookbook, asks for its picture and offers the ingredient words that
// the vocabulary lacks in the new-ingredients window.
class NyttRecept final : public QWidget {
    Q_OBJECT

public:
    explicit NyttRecept(AppContext& context, QWidget* parent = nullptr);

    // Outer heights of the window in twips: the "Insert:" row hidden below
    // the visible area, and revealed.
    static constexpr int kHeight = 4980;
    static constexpr int kHeightWithInsertRow = 5490;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showTab(int index);
    void setOuterHeight(int twips);
    void showInsertRow();
    void insertSpecial(QChar c);
    void reset();
    void save();
    // The box that receives the special characters, if it is one of ours.
    QPlainTextEdit* insertBox() const;
    // Servings: a rejected key beeps, maybe complains, and the field is
    // emptied a moment later.
    void servingsEdited(const QString& text);
    void judgeServingsKey(const QString& typed);

    AppContext& m_ctx;
    CookbookMenuHold* m_menuHold = nullptr;
    std::string m_file;  // the cookbook the window was opened on
    QString m_servingsBefore;  // the servings before the latest change
    QString m_servingsNow;
    QLineEdit* m_name = nullptr;  // t1
    QLineEdit* m_servings = nullptr;  // t2
    QLineEdit* m_time = nullptr;  // t3
    QComboBox* m_type = nullptr;  // Combo1
    QTabBar* m_tabs = nullptr;  // TabStrip1
    QPlainTextEdit* m_ingredients = nullptr;  // t4
    QPlainTextEdit* m_method = nullptr;  // t5
    QPushButton* m_save = nullptr;  // Command1
    QPushButton* m_cancel = nullptr;  // Command2
    QPushButton* m_insert = nullptr;  // Command5
    QPushButton* m_reset = nullptr;  // Command3
    QPushButton* m_help = nullptr;  // Command4
    std::array<QPushButton*, 5> m_special{};  // Command6 ... Command10
    QTimer* m_clearServings = nullptr;  // Timer1
    std::vector<std::string> m_vocabulary;  // List1
};

}  // namespace pottiva
