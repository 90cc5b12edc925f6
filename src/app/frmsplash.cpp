/*
 * Builds a fixed 540 by 210 frameless splash window that stays on top: a boxed frame holding the
 * logo picture read from the given folder, the product name and an italic subtitle on a cream
 * background. Any key press or mouse press closes it.
 */
#include "app/frmsplash.h"

#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace pottiva {

frmSplash::frmSplash(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // The palette's window colour only paints the background when auto-fill is on.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xf4, 0xec, 0xdc));
    setPalette(pal);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(10, 10, 520, 190);

    auto* picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("imgLogo"));
    // A missing or unreadable splash.gif gives a null pixmap, so the label stays empty and no
    // error is raised.
    picture->setPixmap(QPixmap(QDir(folder).filePath(QStringLiteral("splash.gif"))));
    picture->setAccessibleName(QStringLiteral("Pottiva"));
    picture->setGeometry(15, 20, 200, 150);

    auto* product = new QLabel(QStringLiteral("Pottiva"), frame);
    product->setObjectName(QStringLiteral("lblProductName"));
    QFont big(QStringLiteral("Arial"));
    big.setPointSizeF(32.25);
    big.setBold(true);
    product->setFont(big);
    product->setGeometry(230, 30, 280, 70);

    auto* subtitle = new QLabel(QStringLiteral("- your digital cookbook"), frame);
    subtitle->setObjectName(QStringLiteral("lblSubtitle"));
    QFont sub(QStringLiteral("Times New Roman"));
    sub.setPointSizeF(15.75);
    sub.setItalic(true);
    subtitle->setFont(sub);
    subtitle->setStyleSheet(QStringLiteral("color: #000080;"));
    subtitle->setGeometry(230, 105, 280, 40);
    setFixedSize(540, 210);
    // Strong focus lets the window receive the key presses that close it.
    setFocusPolicy(Qt::StrongFocus);
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    close();
}

void frmSplash::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    close();
}

}  // namespace pottiva
