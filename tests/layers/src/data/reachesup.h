#pragma once

#include "app/kit.h"
