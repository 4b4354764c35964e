// A service unit of the fixture that reads a multiplayer state's internals.
#include "link/net/MPM3State.h"
