/*
 * Paints one game frame, optionally scissored to a single pixel.
 */
#include "support/BlindFrame.h"

#include "shell/Game.h"

#include <GLES/gl.h>

namespace gvtest {

void PaintGameFrame(CGame* game, bool picture)
{
    if (!picture) {
        // The scissor also limits glClear, so the picture's other pixels stay.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
    game->Paint();
    if (!picture)
        glDisable(GL_SCISSOR_TEST);
}

} // namespace gvtest
