#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>

#include "app/appcontext.h"

namespace pottiva {

// The start page: the main menu picture with its clickable areas and the
// side bar whose button names unroll in a yellow box.
class welcome final : public QWidget {
    Q_OBJECT

public:
    explicit welcome(AppContext& context, QWidget* parent = nullptr);

    // The frame keeps this screen as large as itself.
    void setFrameSize(const QSize& size);
    // Centres the picture panel with the side bar to its left.
    void layoutScreen();
    // The place of the loaded screen: centred on the computer's screen and
    // raised by 250 twips and the height of the frame's toolbar strip.
    void placeOnScreen(int stripHeightTwips);

    // The hover box, in twips as the program measures it.
    int hoverBoxWidthTwips() const { return m_boxWidth; }
    bool hoverBoxShown() const;
    // Pointer over side bar button i, and one tick of the unrolling timer:
    // the mouse handlers and the timer call these.
    void hoverButton(int index);
    void hideHoverBox();
    void unrollStep();

    static constexpr int kAreaCount = 6;
    static constexpr int kButtonCount = 5;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void areaClicked(int index);
    void buttonReleased(int index);

    AppContext& m_ctx;
    QPixmap m_background;
    QWidget* m_panel = nullptr;  // GVBox1
    QLabel* m_picture = nullptr;  // Image7
    std::array<QAbstractButton*, kAreaCount> m_areas{};
    QWidget* m_sideBar = nullptr;  // Picture1
    std::array<QPushButton*, kButtonCount> m_buttons{};
    QWidget* m_box = nullptr;  // Picture2
    QLabel* m_boxLabel = nullptr;  // Label2
    QTimer* m_unroll = nullptr;  // Timer2
    int m_boxWidth = 0;  // twips
    int m_boxTop = -1;  // twips
};

// The clickable areas of the main menu picture, in twips within the picture.
struct WelcomeArea {
    const char* name;
    int left, top, width, height;
    const char* tooltip;
    WindowName opens;
};
extern const WelcomeArea kWelcomeAreas[welcome::kAreaCount];

struct WelcomeButton {
    int top;
    const char* hoverName;
    const char* picture;
};
extern const WelcomeButton kWelcomeButtons[welcome::kButtonCount];

}  // namespace pottiva
