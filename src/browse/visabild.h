#pragma once

#include <QSize>
#include <QWidget>

class QLabel;
class QPixmap;

namespace pottiva {

class AppContext;

// The picture of a recipe, in a window of its size.
class visabild final : public QWidget {
    Q_OBJECT

public:
    explicit visabild(AppContext& context, QWidget* parent = nullptr);
    // Made with its picture, so that it is shown at the picture's size
    // from the start: a window shown without a size is not drawn again
    // when it grows.
    visabild(AppContext& context, const QPixmap& picture);

    void showPicture(const QPixmap& picture);

    QSize sizeHint() const override { return m_size; }

private:
    QLabel* m_picture = nullptr;  // picture1
    QSize m_size;
};

}  // namespace pottiva
