// An engine unit that reaches up into the shell: the layer check must refuse it.
#include "shell/Game.h"
