/*
 * Registers an opener for each of the two find windows, showing that window through the shared
 * context.
 */
#include "app/appcontext.h"
#include "app/windows.h"
#include "find/kylen.h"
#include "find/sok.h"

namespace pottiva {

void RegisterFindWindows(AppContext& context)
{
    context.registerOpener(window::Sok, [&context] { context.show<Sok>(); });
    context.registerOpener(window::kylen, [&context] { context.show<kylen>(); });
}

}  // namespace pottiva
