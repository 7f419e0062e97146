// The rules that grey and retitle menu items.
#include "shell/menus.h"

// Placeholder bodies until this file is written.

void ApplyMenuState(const MenuState&) {}
