#pragma once

#include <QWidget>

namespace pottiva {

class AppContext;

// The About window.
class om final : public QWidget {
    Q_OBJECT
public:
    explicit om(AppContext& context, QWidget* parent = nullptr);
};

}  // namespace pottiva
