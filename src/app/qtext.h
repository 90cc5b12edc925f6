#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"

namespace pottiva {

// The one crossing between the files' Windows-1252 bytes and the windows' text.
QString FromFile(std::string_view cp1252);
QStringList FromFile(const std::vector<std::string>& lines);
// Refuses characters that Windows-1252 cannot hold, naming them.
Result<std::string> ToFile(const QString& text);
// A message of the logic (UTF-8) for a message box.
QString FromMessage(std::string_view utf8);

}  // namespace pottiva
