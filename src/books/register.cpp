#include "app/appcontext.h"
#include "app/windows.h"

namespace pottiva {

void RegisterBooksWindows(AppContext& context)
{
    (void)context;
}

}  // namespace pottiva
