/*
 * Shows help pages in a text browser inside a child window whose title follows each page's title.
 * The browser follows no links itself: follow resolves each against the current page, loads local
 * or scheme-less ones in place and hands the rest to the desktop. A page or picture missing beside
 * the current page is looked up under the program's help folder through the context.
 */
#include "app/helpwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QVBoxLayout>

#include "app/appcontext.h"
#include "app/windowkeys.h"

namespace pottiva {

namespace {

// A page or picture that the user's help folder lacks comes from the
// installed copy, as when the desktop opens the pages.
class HelpBrowser final : public QTextBrowser {
public:
    HelpBrowser(AppContext& context, QWidget* parent) : QTextBrowser(parent), m_ctx(context) { }

    QVariant loadResource(int type, const QUrl& name) override
    {
        // A link "img/a.gif" on page /x/help/p.html resolves to /x/help/img/a.gif; only a local
        // file that does not exist takes the fallback.
        const QUrl url = source().resolved(name);
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
            const QString helpFolder = QFileInfo(source().toLocalFile()).absolutePath();
            const QString relative = QDir(helpFolder).relativeFilePath(url.toLocalFile());
            // A path climbing out of the current page's folder gets no fallback and goes to the
            // default loader unchanged.
            if (!relative.startsWith(QLatin1String("..")))
                return QTextBrowser::loadResource(type,
                                                  QUrl::fromLocalFile(m_ctx.path(QStringLiteral("help/") + relative)));
        }
        return QTextBrowser::loadResource(type, name);
    }

private:
    AppContext& m_ctx;
};

}  // namespace

HelpWindow::HelpWindow(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("Help"));
    setProperty("centerAbove", 400);
    m_browser = new HelpBrowser(context, this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setAccessibleName(QStringLiteral("Help"));
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(sizeHint());
    OnActivation(this);
}

QSize HelpWindow::sizeHint() const
{
    // The frame sizes a new window by its hint, which the browser alone
    // would make a few lines high.
    QSize room(760, 560);
    // For an area of 800 by 500 the room is 760 by 452: the 760 by 560 default bounded to 776 by
    // 452, then kept at least 320 by 240.
    if (QMdiArea* area = m_ctx.area())
        room = room.boundedTo(area->size() - QSize(24, 48)).expandedTo(QSize(320, 240));
    return room;
}

void HelpWindow::showPage(const QString& file)
{
    m_browser->setSource(QUrl::fromLocalFile(file));
    m_browser->setFocus(Qt::OtherFocusReason);
}

void HelpWindow::follow(const QUrl& link)
{
    const QUrl url = m_browser->source().resolved(link);
    if (url.isLocalFile() || url.scheme().isEmpty())
        m_browser->setSource(url);
    else
        m_ctx.desktop().openUrl(url);
}

}  // namespace pottiva
