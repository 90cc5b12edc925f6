/*
 * Shows one picture in a label with a grey background, and the label takes the window's keyboard
 * focus. Made with a picture, the window calls showPicture at once. showPicture puts the pixmap in
 * the label at the picture's own pixel size. It then fixes the window to the size that
 * PictureWindowSize derives from that, and keeps this size for sizeHint.
 */
#include "browse/visabild.h"

#include <QLabel>

#include "app/appcontext.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "browse/booklayout.h"

namespace pottiva {

visabild::visabild(AppContext&, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("View picture"));
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picture1"));
    m_picture->setAccessibleName(QStringLiteral("Picture of the recipe"));
    m_picture->setAutoFillBackground(true);
    QPalette grey = m_picture->palette();
    grey.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    m_picture->setPalette(grey);
    // The picture holds the focus, so the window's keys (Ctrl+F4) reach it.
    m_picture->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_picture);
    m_size = QSize(Px(100), 0);
    OnActivation(this);
}

visabild::visabild(AppContext& context, const QPixmap& picture) : visabild(context)
{
    showPicture(picture);
}

void visabild::showPicture(const QPixmap& picture)
{
    m_picture->setPixmap(picture);
    m_picture->setGeometry(0, 0, picture.width(), picture.height());
    const TwipSize size = PictureWindowSize(Tw(picture.width()), Tw(picture.height()));
    m_size = QSize(Px(size.width), Px(size.height));
    // The fixed size is set before FitFrame and update are called, so both work on the window's
    // final size.
    setFixedSize(m_size);
    FitFrame(this);
    update();
}

}  // namespace pottiva
