// An online screen of the fixture that reaches up into the menus' room.
#include "screens/menu/MenuFactory.h"
