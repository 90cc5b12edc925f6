#pragma once

#include <QWidget>
#include <string>
#include <string_view>

#include "app/appcontext.h"
#include "network/netupload.h"

class QLabel;
class QStatusBar;

namespace pottiva {

class FtpWorker;

// The upload window: sends the recipe to send, as an exchange file named by
// the moment it was written, to the server's upload folder, thanks the user
// and closes itself. The user only watches it.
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
    void sent(const UploadOutcome& outcome);
    void setStatus(const QString& text);
    fs::path local(std::string_view name) const;

    AppContext& m_ctx;
    // The record the opener showed, from its own cookbook, whichever cookbook
    // is open by the time it is sent.
    const RecipeRef m_recipe;
    FtpWorker* m_ftp = nullptr;
    QStatusBar* m_status = nullptr;
    QLabel* m_statusText = nullptr;
};

}  // namespace pottiva
