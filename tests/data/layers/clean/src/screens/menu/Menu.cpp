// A screen of the fixture calls down into a link, and into the room below its own.
#include "link/net/MultiPlayerManager3.h"
#include "screens/online/Page.h"
