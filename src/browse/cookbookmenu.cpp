#include "browse/cookbookmenu.h"

#include "app/appcontext.h"

namespace pottiva {

void ReleaseCookbookMenu(AppContext& context, const QWidget* closing)
{
    // The windows that keep the menu off while they are loaded.
    static const char* const holders[] = {"recept", "Visa", "NyttRecept", "RedigeraRecept", "nytyp", "kylen"};
    for (const char* name : holders) {
        const QWidget* open = context.window(QString::fromLatin1(name));
        if (open != nullptr && open != closing && open->isVisible())
            return;
    }
    context.setCookbookMenuEnabled(true);
}

}  // namespace pottiva
