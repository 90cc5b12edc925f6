#include "app/appcontext.h"
#include "app/windows.h"
#include "edit/frmadd.h"
#include "edit/listan.h"
#include "edit/nytyp.h"
#include "edit/nyttrecept.h"
#include "edit/redigerarecept.h"

namespace pottiva {

void RegisterEditWindows(AppContext& context)
{
    context.registerOpener(QStringLiteral("nytyp"), [&context] { context.show<nytyp>(); });
    context.registerOpener(QStringLiteral("listan"), [&context] { context.show<listan>(); });
    context.registerOpener(QStringLiteral("frmAdd"), [&context] { context.show<frmAdd>(); });
    context.registerOpener(QStringLiteral("NyttRecept"), [&context] { context.show<NyttRecept>(); });
    context.registerOpener(QStringLiteral("RedigeraRecept"), [&context] { context.show<RedigeraRecept>(); });
}

}  // namespace pottiva
