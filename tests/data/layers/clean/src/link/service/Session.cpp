// The service of the fixture launches a match through the net's manager.
#include "link/net/MultiPlayerManager3.h"
