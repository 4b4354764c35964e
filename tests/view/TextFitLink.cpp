// The match's overlays are held to the menus' check that texts fit: the menu tests' world and the
// check are built into this binary too.
#include "screens/menu/MenuWorld.cpp"
#include "screens/menu/TextFit.cpp"
