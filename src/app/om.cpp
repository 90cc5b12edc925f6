/*
 * Builds a fixed-size About window with a dark grey background and white text. It shows the
 * program icon, name, version and licence, two white rules, and the folder the program keeps its
 * files in, which wraps and can be selected. A default Close button and an Escape shortcut both
 * close the window. All places and sizes are given in twips and turned into pixels through PxRect
 * and Px.
 */
#include "app/om.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/appcontext.h"
#include "app/twips.h"
#include "app/windowkeys.h"

namespace pottiva {

om::om(AppContext& context, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    // If icon.gif cannot be loaded, the QPixmap is null and the label stays empty.
    icon->setPixmap(QPixmap(context.path(QStringLiteral("icon.gif"))));
    icon->setAccessibleName(QStringLiteral("Pottiva"));
    icon->setGeometry(PxRect(240, 240, 480, 480));

    auto* title = new QLabel(QStringLiteral("Pottiva 99"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont big(QStringLiteral("Arial"), 14, QFont::Bold);
    title->setFont(big);
    title->setGeometry(PxRect(960, 240, 3000, 420));
    auto* version = new QLabel(QStringLiteral("Version 3.1.8"), this);
    version->setObjectName(QStringLiteral("Label2"));
    version->setGeometry(PxRect(960, 660, 3000, 300));
    auto* licence = new QLabel(QStringLiteral("Free software: GNU GPL v3 or later"), this);
    licence->setObjectName(QStringLiteral("Label4"));
    licence->setGeometry(PxRect(960, 900, 3360, 240));

    // Where this program keeps the user's files, which matters once it is
    // installed and they are no longer next to the program.
    QString shown = QString::fromStdString(context.folder().string());
    // A path has no spaces to wrap at: let it wrap after each "/".
    shown.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    auto* folder = new QLabel(QStringLiteral("Program folder: ") + shown, this);
    folder->setObjectName(QStringLiteral("Label3"));
    folder->setWordWrap(true);
    folder->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The box is 600 twips high, and longer paths wrap inside it. Text that needs more lines than
    // that is cut off.
    folder->setGeometry(PxRect(120, 1320, 2760, 600));

    // The two rules sit at 1140 and 1200 twips from the top, each 15 twips high. Px divides with
    // integer division, so any height below one pixel's worth of twips would come out as zero.
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("Line%1").arg(i + 1));
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: white; background: white;"));
        line->setGeometry(PxRect(120, 1140 + 60 * i, 4200, 15));
    }

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Command1"));
    // As the default button, Close is also pressed by Enter.
    close->setDefault(true);
    close->setGeometry(PxRect(3000, 1440, 1215, 375));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A QAction's shortcut is active while this window has focus, so Escape closes it even when
    // focus is not on the button.
    auto* escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
    // A fixed size keeps the twip layout above from being stretched: 4440 by 2040 twips.
    setFixedSize(Px(4440), Px(2040));
    OnActivation(this);
}

}  // namespace pottiva
