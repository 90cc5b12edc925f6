#pragma once

class QWidget;

namespace pottiva {

class AppContext;

// "&Import cookbook...": asks for an exchange file (or a whole cookbook
// file) and appends its recipes to the open cookbook. A file that is not a
// Pottiva file, or one that cannot be read or written, is reported and
// nothing is added; otherwise the message says how many recipes were added
// and how many the cookbook held already.
void ImportCookbook(AppContext& context, QWidget* parent);

}  // namespace pottiva
