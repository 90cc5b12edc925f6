#include "edit/sideways.h"
#include "find/fridge.h"
