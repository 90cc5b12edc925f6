#pragma once

#include <QWidget>
#include <string>
#include <string_view>

#include "app/appcontext.h"
#include "sharing/netupload.h"

class QLabel;
class QPushButton;
class QStatusBar;

namespace pottiva {

class FtpWorker;

// The upload window: sends the recipe to send, as an exchange file named by
// the moment it was written, to the server's upload folder, thanks the user
// and closes itself. The user only watches it, unless the sending fails:
// then it says so and offers "Upload" to try again and "Cancel".
class frmUpload final : public QWidget {
    Q_OBJECT

public:
    explicit frmUpload(AppContext& context, QWidget* parent = nullptr);
    ~frmUpload() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void start();
    void send();
    void transfer(const std::string& fileName);
    void sent(const UploadOutcome& outcome);
    // Nothing reached the server: the window says so and waits for the user.
    void notSent(const QString& status);
    void setStatus(const QString& text);
    fs::path local(std::string_view name) const;

    AppContext& m_ctx;
    // The record the opener showed, from its own cookbook, whichever cookbook
    // is open by the time it is sent.
    const RecipeRef m_recipe;
    FtpWorker* m_ftp = nullptr;
    QStatusBar* m_status = nullptr;
    QLabel* m_statusText = nullptr;
    QLabel* m_picture = nullptr;  // Picture1
    QPushButton* m_upload = nullptr;  // shown once a try has failed
    QPushButton* m_cancel = nullptr;
    std::string m_unsent;  // the exchange file a failed transfer left here
};

}  // namespace pottiva
