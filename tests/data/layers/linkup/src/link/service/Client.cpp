// A session unit of the fixture that reaches up into the screens.
#include "screens/menu/Menu.h"
