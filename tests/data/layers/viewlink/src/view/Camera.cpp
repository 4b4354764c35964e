// A drawing unit of the fixture that asks the link directly.
#include "link/net/MultiPlayerManager3.h"
