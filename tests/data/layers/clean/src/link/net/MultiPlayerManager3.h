#pragma once
// The net's public face in the fixture: the service above it may include it.
#include "engine/Base.h"
struct CLink {};
