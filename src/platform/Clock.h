#pragma once
// The monotonic clock of everything that times itself without a window: milliseconds from
// POSIX's monotonic clock, counted from the first reading in the process. It needs no window
// system, so the engine's timing works the same in a headless program; the window's frame loop
// keeps SDL's ticks. Nothing of a match reads it: the match steps by its own tick.

// Milliseconds since the first call in the process (0 at that call); never goes back.
unsigned GetMonotonicMs();
