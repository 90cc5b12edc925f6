#pragma once

#include <QWidget>

#include "app/appcontext.h"

// Stand-ins for the windows of other subsystems that the editing windows
// close and open by name; they count how often they were built.
namespace stub {

class recept final : public QWidget {
    Q_OBJECT

public:
    explicit recept(pottiva::AppContext&, QWidget* parent = nullptr) : QWidget(parent) { ++built; }
    static inline int built = 0;
};

class Visa final : public QWidget {
    Q_OBJECT

public:
    explicit Visa(pottiva::AppContext&, QWidget* parent = nullptr) : QWidget(parent) { }
};

}  // namespace stub
