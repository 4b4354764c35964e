#pragma once
// A link of the fixture, below the screens.
#include "engine/Base.h"
struct CLink {};
