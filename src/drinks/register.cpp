#include "app/appcontext.h"
#include "app/windows.h"
#include "drinks/drinkar.h"
#include "drinks/drinkkit.h"
#include "drinks/editdrink.h"
#include "drinks/nydrink.h"
#include "drinks/visadrink.h"

namespace pottiva {

namespace {

// The drink card and the edit window open on the drink selected in the
// drinks window; with none there is nothing to open.
template <class W>
void OpenOnSelectedDrink(AppContext& context)
{
    if (auto* open = context.find<W>()) {
        context.raise(open);
        return;
    }
    const auto* list = context.find<drinkar>();
    const auto name = list != nullptr ? list->selectedDrink() : std::nullopt;
    if (!name) {
        context.desktop().beep();
        return;
    }
    context.show<W>(*name);
}

}  // namespace

void RegisterDrinksWindows(AppContext& context)
{
    // The frame's hidden "&Filter" menu gets its items here, once.
    drinkkit::FillFilterMenu(context.filterMenu());
    context.registerOpener(window::drinkar, [&context] { context.show<drinkar>(); });
    context.registerOpener(window::VisaDrink, [&context] { OpenOnSelectedDrink<VisaDrink>(context); });
    context.registerOpener(window::nydrink, [&context] { context.show<nydrink>(); });
    context.registerOpener(window::editdrink, [&context] { OpenOnSelectedDrink<editdrink>(context); });
}

}  // namespace pottiva
