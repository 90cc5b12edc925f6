#include "app/appcontext.h"
#include "app/windows.h"

namespace pottiva {

void RegisterBrowseWindows(AppContext& context)
{
    (void)context;
}

}  // namespace pottiva
