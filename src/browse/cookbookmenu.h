#pragma once

class QWidget;

namespace pottiva {

class AppContext;

// A window that shows or changes recipes gives the frame's "&Cookbook" menu
// back as it closes, unless another such window is still open: the cookbook
// must not be switched underneath that one either.
void ReleaseCookbookMenu(AppContext& context, const QWidget* closing);

}  // namespace pottiva
