#pragma once

#include "data/reachesup.h"
