#pragma once

// What the cookbook windows share.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data/result.h"

class QPushButton;
class QWidget;

namespace pottiva {

class AppContext;

namespace books {

// Each list item keeps the title as the catalogue holds it, so the lookups by
// title see exactly the bytes of the file.
inline constexpr int kTitleRole = Qt::UserRole;
QByteArray Bytes(const std::string& s);
std::string Bytes(const QVariant& v);

QPushButton* Button(const QString& text, const char* name, QWidget* parent);
// The catalogue, or nothing after telling the user why it cannot be read.
std::optional<Catalogue> LoadCatalogue(AppContext& ctx, QWidget* window);
// The row to select when a list opens: the first whose title is the open
// book's, or else the last one.
int CurrentRow(const std::vector<std::string>& titles, const std::optional<std::string>& current);
// A refusal of the chooser, with the title it has and no icon.
void ShowRefusal(AppContext& ctx, QWidget* window, const Error& error, const QString& title);

}  // namespace books
}  // namespace pottiva
