// The online screens' tests drive the menus as the menu tests do: the menu tests' world and their
// check that texts fit are built into this binary too, beside the test service.
#include "screens/menu/MenuWorld.cpp"
#include "screens/menu/TextFit.cpp"
