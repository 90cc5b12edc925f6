/*
 * Builds the main-menu start page: a menu picture with invisible areas that open windows, and a
 * dark side bar of picture buttons. Each button's name unrolls in a yellow box while the mouse is
 * over it. The two tables give each area's twip rectangle, tooltip and window, and each button's
 * top, name and icon. Hovering a button starts m_unroll, whose ticks widen the box in unrollStep
 * until the label fits. Mouse moves elsewhere, caught by eventFilter and mouseMoveEvent, hide the
 * box. layoutScreen centres the picture in the page or its MDI frame and keeps the side bar to its
 * left.
 */
#include "app/welcome.h"

#include <QAbstractButton>

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include "app/twips.h"
#include "app/windowkeys.h"

namespace pottiva {

// Each row holds an object name, then left, top, width and height in twips, then the tooltip and
// the window a click opens. The row's index is what areaClicked receives.
const WelcomeArea kWelcomeAreas[welcome::kAreaCount] = {
    {"Image1", 240, 1200, 1695, 375, "Find recipes that you can cook", window::kylen},
    {"Image2", 2400, 480, 1215, 255, "View available drinks", window::drinkar},
    {"Image3", 5280, 1680, 1815, 375, "View a ingredient's nutrition and data", window::Indx},
    {"Image4", 360, 3000, 1215, 375, "Search recipes by cooking time and recipe type", window::Sok},
    {"Image5", 5520, 5040, 1335, 375, "View available recipes", window::recept},
    {"Image6", 120, 5640, 2775, 375, "Calculate nutrition values and calories", window::cal},
};

// Each row holds a top in twips within the side bar, the hover name and the icon file.
// buttonReleased switches on the row's index, so reordering rows changes what each button does.
const WelcomeButton kWelcomeButtons[welcome::kButtonCount] = {
    {120, "Organize cookbooks", "side0.gif"}, {720, "Compose weekly menu", "side1.gif"},
    {1440, "Download recipes", "side2.gif"},  {2160, "Discuss food with other users", "side3.gif"},
    {5700, "Create backup", "side4.gif"},
};

namespace {

constexpr int kButtonSize = 480;
constexpr int kButtonLeft = 30;
// The bar is one button plus a margin on each side: 30 + 480 + 30 = 540 twips.
constexpr int kSideBarWidth = kButtonLeft + kButtonSize + kButtonLeft;
constexpr int kBoxHeight = 315;
constexpr int kLabelLeft = 60;
constexpr int kUnrollStep = 500;

// A clickable area of the menu picture: a button that draws nothing but a
// focus mark, so the keyboard and a screen reader reach it as they reach any
// button (Tab, Enter, Space, the accessible "Press").
class AreaButton final : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Return or Enter with no modifier other than the keypad's clicks the area. Other keys,
        // including Space, go to QAbstractButton's own handling.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && !(event->modifiers() & ~Qt::KeypadModifier)) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        // Without focus nothing is drawn, so the menu picture shows through.
        if (!hasFocus())
            return;
        QPainter p(this);
        QPen pen(QColor(0x00, 0x00, 0x80), 2, Qt::DashLine);
        p.setPen(pen);
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
};

// Side-bar buttons show the keyboard focus as clearly as the areas do.
const char* const kFocusMark = "QPushButton:focus { border: 2px dashed #ffff80; }";

}  // namespace

welcome::welcome(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("Main menu"));
    setMouseTracking(true);
    OnActivation(this);

    // If bak.gif is missing, paintEvent paints the page black only.
    m_background = QPixmap(m_ctx.path(QStringLiteral("bak.gif")));

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("GVBox1"));
    m_panel->setMouseTracking(true);
    // The page filters the panel's and picture's events so that mouse moves over them hide the
    // hover box.
    m_panel->installEventFilter(this);
    m_picture = new QLabel(m_panel);
    m_picture->setObjectName(QStringLiteral("Image7"));
    m_picture->setMouseTracking(true);
    m_picture->installEventFilter(this);
    m_picture->setAccessibleName(QStringLiteral("Main menu"));
    QPixmap menu(m_ctx.path(QStringLiteral("pottiva1.gif")));
    if (menu.isNull()) {
        // Keep the areas usable even without the picture.
        menu = QPixmap(Px(7200), Px(6300));
        menu.fill(QColor(0xf4, 0xec, 0xdc));
    }
    m_picture->setPixmap(menu);
    m_picture->setGeometry(0, 0, menu.width(), menu.height());
    m_panel->resize(menu.size());

    for (int i = 0; i < kAreaCount; ++i) {
        const WelcomeArea& a = kWelcomeAreas[i];
        auto* area = new AreaButton(m_panel);
        area->setObjectName(QString::fromLatin1(a.name));
        area->setGeometry(PxRect(a.left, a.top, a.width, a.height));
        // The area is translucent, so the picture beneath stays visible.
        area->setAttribute(Qt::WA_TranslucentBackground);
        area->setCursor(Qt::PointingHandCursor);
        area->setToolTip(QString::fromUtf8(a.tooltip));
        area->setAccessibleName(QString::fromUtf8(a.tooltip));
        area->setFocusPolicy(Qt::StrongFocus);
        area->setMouseTracking(true);
        area->installEventFilter(this);
        // A click is a press and a release on the area; Space and Enter and
        // the accessible action click it too.
        connect(area, &QAbstractButton::clicked, this, [this, i] { areaClicked(i); });
        m_areas[static_cast<std::size_t>(i)] = area;
    }

    m_sideBar = new QWidget(this);
    m_sideBar->setObjectName(QStringLiteral("Picture1"));
    m_sideBar->setAutoFillBackground(true);
    QPalette dark = m_sideBar->palette();
    dark.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    m_sideBar->setPalette(dark);
    m_sideBar->setMouseTracking(true);
    m_sideBar->installEventFilter(this);
    m_sideBar->setAccessibleName(QStringLiteral("Tasks"));
    for (int i = 0; i < kButtonCount; ++i) {
        const WelcomeButton& b = kWelcomeButtons[i];
        auto* button = new QPushButton(m_sideBar);
        // Buttons are named command1(0) to command1(4), by table index.
        button->setObjectName(QStringLiteral("command1(%1)").arg(i));
        button->setGeometry(PxRect(kButtonLeft, b.top, kButtonSize, kButtonSize));
        button->setIcon(QIcon(m_ctx.path(QString::fromLatin1(b.picture))));
        // The icon is 4 pixels smaller than the button in each direction.
        button->setIconSize(QSize(Px(kButtonSize) - 4, Px(kButtonSize) - 4));
        button->setFlat(true);
        button->setAccessibleName(QString::fromUtf8(b.hoverName));
        button->setToolTip(QString::fromUtf8(b.hoverName));
        button->setStyleSheet(QString::fromLatin1(kFocusMark));
        button->setFocusPolicy(Qt::StrongFocus);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { buttonReleased(i); });
        m_buttons[static_cast<std::size_t>(i)] = button;
    }

    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("Picture2"));
    m_box->setAutoFillBackground(true);
    QPalette yellow = m_box->palette();
    yellow.setColor(QPalette::Window, QColor(0xff, 0xff, 0xc0));
    m_box->setPalette(yellow);
    // The box stays hidden until a button is hovered; unrollStep shows it.
    m_box->hide();
    m_boxLabel = new QLabel(m_box);
    m_boxLabel->setObjectName(QStringLiteral("Label2"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setItalic(true);
    m_boxLabel->setFont(f);
    // The label starts at kLabelLeft, the same offset unrollStep adds when checking whether the
    // label fits.
    m_boxLabel->move(Px(kLabelLeft), Px(45));

    // The start page stays behind every other window, even when it is the
    // one the frame activates after another window closes.
    if (QMdiArea* area = m_ctx.area()) {
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
            // After the area has finished raising it.
            if (active != nullptr && active == FrameOf(this))
                QTimer::singleShot(0, active, [active] { active->lower(); });
        });
    }

    // Tab goes through the areas in their order, then down the side bar; the
    // focus starts on the first area.
    QWidget* previous = nullptr;
    // setTabOrder chains the areas in table order, then continues from the last area into the
    // buttons.
    for (QWidget* w : m_areas) {
        if (previous != nullptr)
            setTabOrder(previous, w);
        previous = w;
    }
    for (QWidget* w : m_buttons) {
        setTabOrder(previous, w);
        previous = w;
    }
    setFocusProxy(m_areas[0]);

    m_unroll = new QTimer(this);
    m_unroll->setObjectName(QStringLiteral("Timer2"));
    // Each 5 ms tick adds kUnrollStep twips to the box's width.
    m_unroll->setInterval(5);
    connect(m_unroll, &QTimer::timeout, this, &welcome::unrollStep);

    // As large as the screen, laid out, placed above the middle by the strip.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the page falls back to 1024 by 768.
    const QSize s = screen != nullptr ? screen->size() : QSize(1024, 768);
    resize(s);
    layoutScreen();
}

// Sizes the frame, or the page itself when it has no frame, to the screen, then lays it out and
// centres it. It is then lifted by 250 twips plus stripHeightTwips. For example, a frame that
// takes a 1024 by 768 screen's size gets x 0 and y Px(-250 - stripHeightTwips).
void welcome::placeOnScreen(int stripHeightTwips)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize s = screen != nullptr ? screen->size() : QSize(1024, 768);
    QWidget* top = FrameOf(this) != nullptr ? static_cast<QWidget*>(FrameOf(this)) : this;
    top->resize(s);
    layoutScreen();
    // The centring is done in twips and converted back, and Px's integer division rounds the
    // offset toward zero.
    top->move(Px((Tw(s.width()) - Tw(top->width())) / 2),
              Px((Tw(s.height()) - Tw(top->height())) / 2 - 250 - stripHeightTwips));
}

void welcome::setFrameSize(const QSize& size)
{
    // The page lives inside its MDI frame when there is one, so the frame is what gets resized.
    QMdiSubWindow* frame = FrameOf(this);
    if (frame != nullptr)
        frame->resize(size);
    else
        resize(size);
    layoutScreen();
}

void welcome::layoutScreen()
{
    QMdiSubWindow* frame = FrameOf(this);
    const QSize outer = frame != nullptr ? frame->size() : size();
    // inner is where this page sits inside its frame. Subtracting it turns a position measured in
    // the frame into one in the page's coordinates.
    const QPoint inner = frame != nullptr ? mapTo(frame, QPoint(0, 0)) : QPoint(0, 0);
    const TwipPoint c =
        CenterInParent(Tw(outer.width()), Tw(outer.height()), Tw(m_panel->width()), Tw(m_panel->height()));
    // c is where the picture would sit if centred alone. It is shifted right by half the side bar
    // plus 50 twips, so picture and bar together sit near the middle.
    const int left = c.left + kSideBarWidth / 2 + 50;
    m_panel->move(Px(left) - inner.x(), Px(c.top) - inner.y());
    // The bar sits left of the picture with a 100-twip gap, level with the picture's top and as
    // tall as it.
    m_sideBar->setGeometry(m_panel->x() - Px(kSideBarWidth) - Px(100), m_panel->y(), Px(kSideBarWidth),
                           m_panel->height());
}

bool welcome::hoverBoxShown() const
{
    return !m_box->isHidden();
}

void welcome::hoverButton(int index)
{
    const QPushButton* button = m_buttons[static_cast<std::size_t>(index)];
    // m_boxTop, in twips, records which button the box belongs to. Hovering the same button while
    // its box is up or unrolling does nothing, so repeated moves do not restart it.
    const int top = Tw(button->y()) + Tw(m_sideBar->y());
    // The box belongs to another button: it goes.
    if (top != m_boxTop)
        hideHoverBox();
    if (hoverBoxShown() || m_unroll->isActive())
        return;
    m_boxTop = top;
    // The box's left edge is the bar's left plus one button width, level with the button's top.
    m_box->move(Px(Tw(button->width()) + Tw(m_sideBar->x())), Px(top));
    m_boxLabel->setText(QString::fromUtf8(kWelcomeButtons[index].hoverName));
    m_boxLabel->adjustSize();
    // The box starts zero wide; each tick widens it.
    m_boxWidth = 0;
    m_box->resize(0, Px(kBoxHeight));
    m_box->raise();
    m_unroll->start();
}

void welcome::hideHoverBox()
{
    m_unroll->stop();
    m_box->hide();
}

// Each tick widens the box by 500 twips until it reaches the label's right edge, then sets the
// width to the label plus 300 twips and stops. For example, a 1500-twip label needs 60 + 1500 =
// 1560. The box is 1500 after the third tick, 2000 after the fourth, then ends at 1800.
void welcome::unrollStep()
{
    // The first tick shows the box, which hoverButton left hidden.
    m_box->show();
    m_boxWidth += kUnrollStep;
    m_box->resize(Px(m_boxWidth), Px(kBoxHeight));
    // repaint draws at once, without waiting for the event loop.
    m_box->repaint();
    const int labelRight = kLabelLeft + Tw(m_boxLabel->width());
    if (labelRight > m_boxWidth)
        return;
    m_boxWidth = Tw(m_boxLabel->width()) + 300;
    m_box->resize(Px(m_boxWidth), Px(kBoxHeight));
    m_unroll->stop();
}

void welcome::areaClicked(int index)
{
    // Only indices from the area loop reach here, each within kWelcomeAreas.
    m_ctx.open(kWelcomeAreas[index].opens);
}

void welcome::buttonReleased(int index)
{
    // The cases follow the rows of kWelcomeButtons; row 3 opens the forum address from the
    // settings instead of a window.
    switch (index) {
    case 0: m_ctx.open(window::Valj); break;
    case 1: m_ctx.open(window::frmMenu); break;
    case 2: m_ctx.open(window::frmDownload); break;
    case 3:
        m_ctx.openAddress(this, m_ctx.state().settings.forumUrl, QStringLiteral("Discuss food with other users"));
        break;
    case 4: m_ctx.open(window::frmBackup); break;
    default: break;
    }
}

bool welcome::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < kButtonCount; ++i) {
        if (watched != m_buttons[static_cast<std::size_t>(i)])
            continue;
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
            hoverButton(i);
            // A button ignores a move with no button held; passed on, the
            // side bar's own move would hide the box at once.
            return event->type() == QEvent::MouseMove;
        }
        // Every other event on a button passes through, so clicks still reach it.
        return false;
    }
    // A move over an area hides the box, and the event still goes on to the area.
    for (int i = 0; i < kAreaCount; ++i) {
        if (watched != m_areas[static_cast<std::size_t>(i)])
            continue;
        if (event->type() == QEvent::MouseMove)
            hideHoverBox();
        return false;
    }
    // The panel, the picture and the side bar have mouse tracking on, so moves over them arrive
    // even with no button held.
    if ((watched == m_panel || watched == m_picture || watched == m_sideBar) && event->type() == QEvent::MouseMove)
        hideHoverBox();
    // Leaving the bar hides the name.
    if (watched == m_sideBar && event->type() == QEvent::Leave)
        hideHoverBox();
    return QWidget::eventFilter(watched, event);
}

void welcome::mouseMoveEvent(QMouseEvent* event)
{
    // The page itself has mouse tracking on, so any move over its bare background hides the box.
    hideHoverBox();
    QWidget::mouseMoveEvent(event);
}

void welcome::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Black shows wherever the unscaled background picture, drawn from the top left, does not
    // reach.
    p.fillRect(rect(), Qt::black);
    if (!m_background.isNull())
        p.drawPixmap(0, 0, m_background);
}

}  // namespace pottiva
