// The match state of the fixture, in the top room of the screens, opens the menus.
#include "screens/menu/Menu.h"
