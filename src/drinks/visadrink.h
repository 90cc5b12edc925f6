#pragma once

#include <QWidget>
#include <string>

#include "app/appcontext.h"

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

namespace pottiva {

// The drink card: one drink in a rich-text box, the name large and blue,
// the ingredients bold, the mixing instructions, a footer and the glass
// picture; it can be printed.
class VisaDrink final : public QWidget {
    Q_OBJECT

public:
    // `name` as the drink file holds it.
    VisaDrink(AppContext& context, std::string name, QWidget* parent = nullptr);

    // Prints the selected text of the card, or the whole card when nothing
    // is selected, on the printer the user chooses.
    void print();

private:
    // False when there is no card to show; the reason has been reported.
    bool buildCard();

    AppContext& m_ctx;
    std::string m_name;
    QFrame* m_wait = nullptr;  // Picture1
    QTextEdit* m_card = nullptr;  // text1
    QLabel* m_glass = nullptr;  // image1
    QLabel* m_glassName = nullptr;  // Label3
    QPushButton* m_close = nullptr;  // Command2
    QPushButton* m_print = nullptr;  // Command1
};

}  // namespace pottiva
