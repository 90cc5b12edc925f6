#pragma once

// What every child window repeats, one header for each concern: how it is
// named when another window opens it, its keys and its hold on the
// "&Cookbook" menu, how a screen reader knows its controls, how it shows an
// error, and the order of its sorted lists.

#include "app/accessibility.h"
#include "app/messages.h"
#include "app/sortorder.h"
#include "app/windowkeys.h"
#include "app/windownames.h"
