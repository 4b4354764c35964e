// A screen of the fixture calls down into a link.
#include "link/wireless/Link.h"
