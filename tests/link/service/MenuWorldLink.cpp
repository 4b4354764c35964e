// The online screens' tests drive the menus as the menu tests do: the menu tests' world is built
// into this binary too, beside the test service.
#include "screens/menu/MenuWorld.cpp"
