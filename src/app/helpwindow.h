#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

namespace pottiva {

class AppContext;

// The program's own help window, for a desktop that cannot open the help
// pages itself (no web browser): the shipped pages with their links and
// pictures. Links to the web still go to the desktop.
class HelpWindow final : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(AppContext& context, QWidget* parent = nullptr);

    // Shows a page, a full path to a help page.
    void showPage(const QString& file);
    QTextBrowser* browser() const { return m_browser; }

    // Room for a page's lines and its contents bar, within the frame.
    QSize sizeHint() const override;

private:
    void follow(const QUrl& link);

    AppContext& m_ctx;
    QTextBrowser* m_browser = nullptr;
};

}  // namespace pottiva
