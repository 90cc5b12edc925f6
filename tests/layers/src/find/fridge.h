#pragma once

#include "app/kit.h"
#include "data/reachesup.h"
