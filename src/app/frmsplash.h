#pragma once

#include <QWidget>

namespace pottiva {

// The splash window shown while the frame loads.
class frmSplash final : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(const QString& folder, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace pottiva
