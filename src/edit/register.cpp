#include "app/appcontext.h"
#include "app/windows.h"

namespace pottiva {

void RegisterEditWindows(AppContext& context)
{
    (void)context;
}

}  // namespace pottiva
