// The shell may include anything below it.
#include "engine/Base.h"
