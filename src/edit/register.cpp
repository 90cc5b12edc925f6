/*
 * Binds each edit window id to an opener that shows that window through the context. The frmAdd
 * opener also hands that window the words waiting in the shared state.
 */
#include <utility>

#include "app/appcontext.h"
#include "app/qtext.h"
#include "app/windows.h"
#include "edit/frmadd.h"
#include "edit/listan.h"
#include "edit/nyttrecept.h"
#include "edit/nytyp.h"
#include "edit/redigerarecept.h"

namespace pottiva {

void RegisterEditWindows(AppContext& context)
{
    context.registerOpener(window::nytyp, [&context] { context.show<nytyp>(); });
    context.registerOpener(window::listan, [&context] { context.show<listan>(); });
    context.registerOpener(window::frmAdd, [&context] {
        // std::exchange reads ingredientsToOffer and leaves it empty, so the same words are not
        // handed over again on a later opening.
        context.show<frmAdd>()->addWords(FromFile(std::exchange(context.state().ingredientsToOffer, {})));
    });
    context.registerOpener(window::NyttRecept, [&context] { context.show<NyttRecept>(); });
    context.registerOpener(window::RedigeraRecept, [&context] { context.show<RedigeraRecept>(); });
}

}  // namespace pottiva
