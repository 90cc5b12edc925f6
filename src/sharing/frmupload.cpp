/*
 * Runs the upload window's one job as a chain of callbacks: start clears the download window's
 * index copy and asks the worker to connect, send runs once that call has ended and writes the
 * recipe as an exchange file, transfer hands that file to the worker, and sent receives the
 * outcome. Any failure goes to notSent, which shows Upload and Cancel. Upload resets the session
 * and runs start again, and send then reuses the file named in m_unsent. Success removes the file,
 * thanks the user and closes the window.
 */
#include "sharing/frmupload.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <system_error>

#include "app/messages.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "network/curlftpclient.h"
#include "sharing/ftpworker.h"
#include "sharing/netindex.h"
#include "sharing/netupload.h"

namespace pottiva {

namespace {

// Shown while the window works; notSent replaces it with kNotSent, and start puts it back on a
// retry.
const QString kOnline = QStringLiteral("Your recipe will be online within 24 hours");
const QString kNotSent = QStringLiteral("Your recipe has not been sent.");

}  // namespace

// The recipe is resolved once, into a const member, so whatever the state points at later, a retry
// sends the same record.
frmUpload::frmUpload(AppContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_recipe(context.state().resolved(context.state().recipeToSend))
{
    setWindowTitle(QStringLiteral("Upload recipe"));
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("centerAbove", 400);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* picture = new QLabel(kOnline, this);
    m_picture = picture;
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setAutoFillBackground(true);
    QPalette colors = picture->palette();
    colors.setColor(QPalette::Window, QColor(255, 255, 225));
    colors.setColor(QPalette::WindowText, QColor(0, 0, 128));
    picture->setPalette(colors);
    QFont small(QStringLiteral("Small Fonts"));
    small.setPointSizeF(6.75);
    picture->setFont(small);
    picture->setMinimumSize(Px(4680), Px(1200));
    layout->addWidget(picture, 1);

    // Hidden while the window works by itself.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(Px(120), Px(60), Px(120), Px(60));
    buttons->addStretch(1);
    m_upload = new QPushButton(QStringLiteral("Upload"), this);
    m_upload->setObjectName(QStringLiteral("Command1"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {m_upload, m_cancel}) {
        b->setVisible(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // A click while a call runs or waits is ignored, so a double click queues no second try. reset
    // queues its close and settings reload first, and the connect that start queues runs only
    // after it.
    connect(m_upload, &QPushButton::clicked, this, [this] {
        if (m_ftp->busy())
            return;
        m_ftp->reset();
        start();
    });
    // Cancel gives up; an exchange file a failed transfer left stays in the program folder.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_ctx.close(window::frmUpload); });

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setSizeGripEnabled(false);
    m_statusText = new QLabel(QStringLiteral("Ready"), m_status);
    m_statusText->setObjectName(QStringLiteral("Panels(1)"));
    m_status->addWidget(m_statusText, 1);
    layout->addWidget(m_status);
    // The size follows the layout's hint; start and notSent set it again whenever the buttons are
    // shown or hidden.
    setFixedSize(sizeHint());

    // Settings load before any call is queued, the one time the session may be touched from here
    // directly.
    m_ftp = new FtpWorker(m_ctx, this, MakeCurlFtpClient());
    m_ftp->loadSettings();

    // The sending starts once the window is on screen.
    QTimer::singleShot(0, this, &frmUpload::start);
}

frmUpload::~frmUpload() = default;

fs::path frmUpload::local(std::string_view name) const
{
    return m_ctx.folder() / fs::path(std::string(name));
}

void frmUpload::setStatus(const QString& text)
{
    m_statusText->setText(text);
    m_statusText->repaint();
}

void frmUpload::start()
{
    // The buttons are visible only after a failure, so a retry hides them, restores the message
    // and shrinks the window and its frame to fit.
    if (!m_upload->isHidden()) {
        m_upload->setVisible(false);
        m_cancel->setVisible(false);
        m_picture->setText(kOnline);
        setFixedSize(sizeHint());
        if (QMdiSubWindow* frame = FrameOf(this))
            frame->adjustSize();
    }
    // The download window's copy of the recipe index goes, as it does when
    // that window opens.
    std::error_code ec;
    // The error code absorbs a missing file, so a first upload with no index copy goes on.
    fs::remove(local(kNetworkIndexFile), ec);
    setStatus(QStringLiteral("Connecting to network..."));
    // send runs on the window's thread after the connect's reports have been shown, whether the
    // connect worked or not.
    m_ftp->openAndConnect([this] { send(); });
}

void frmUpload::send()
{
    // A failed connect has been reported; nothing is written or sent.
    if (!m_ftp->session().active()) {
        notSent(QStringLiteral("Could not connect to the server."));
        return;
    }
    setStatus(QStringLiteral("Uploading file..."));
    // The file an earlier try left goes again, under its own name.
    std::error_code ec;
    // For example, a transfer fails and m_unsent keeps its file name; Upload leads here, the file
    // is still in the folder, and it goes again instead of a new file with a new name. If the file
    // has gone, a fresh one is written.
    if (!m_unsent.empty() && fs::is_regular_file(local(m_unsent), ec)) {
        transfer(m_unsent);
        return;
    }
    // Written here rather than on the worker: writing takes the folder lock,
    // whose wait shows the busy pointer, and that is the window thread's.
    auto written = WriteExchangeFile(m_ctx.folder(), m_recipe);
    if (!written) {
        notSent(QStringLiteral("The recipe could not be sent."));
        ShowError(m_ctx, this, written.error());
        return;
    }
    transfer(*written);
}

void frmUpload::transfer(const std::string& fileName)
{
    m_ftp->run<UploadOutcome>(
        [folder = m_ctx.folder(), file = fileName](FtpSession& s) {
            UploadOutcome outcome = SendExchangeFile(s, folder, file);
            // The same outcome serves as the reports to show and as the value passed to sent.
            return FtpOutcome<UploadOutcome>{outcome.reports, outcome};
        },
        [this](UploadOutcome& outcome) { sent(outcome); });
}

void frmUpload::sent(const UploadOutcome& outcome)
{
    // A failed transfer has been reported; the file stays for another try.
    if (!outcome.stored) {
        // Kept so that the next try sends this file rather than writing another.
        m_unsent = outcome.fileName;
        notSent(QStringLiteral("The recipe could not be sent."));
        return;
    }
    setStatus(QStringLiteral("Done."));
    std::error_code ec;
    // Once stored on the server, the local copy is removed; a failure to remove it is ignored.
    fs::remove(local(outcome.fileName), ec);
    m_unsent.clear();
    m_ctx.desktop().message(this, FromMessage(kUploadThanks), FromMessage(kUploadThanksTitle));
    m_ctx.close(window::frmUpload);
}

void frmUpload::notSent(const QString& status)
{
    setStatus(status);
    m_picture->setText(kNotSent);
    m_upload->setVisible(true);
    m_cancel->setVisible(true);
    setFixedSize(sizeHint());
    if (QMdiSubWindow* frame = FrameOf(this))
        frame->adjustSize();
    // Focus goes to Upload, so the keyboard reaches the retry first.
    m_upload->setFocus();
}

void frmUpload::closeEvent(QCloseEvent* event)
{
    // The worker stops first, so no report or callback reaches a closing window; shutdown does not
    // wait on the network.
    m_ftp->shutdown();
    QWidget::closeEvent(event);
}

}  // namespace pottiva
