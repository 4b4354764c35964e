/*
 * Sets the current colour and switches the texture environment between plain modulation and a
 * blend of texture and colour. Both are GL context state and last until changed, so after mixing,
 * later draws need M3DState_ModulateTexture.
 */
#include "engine/m3d/M3DRenderState.h"

#include <GLES/gl.h>

void M3DState_SetColour(int32_t red, int32_t green, int32_t blue, int32_t alpha)
{
    glColor4x(red, green, blue, alpha);
}

void M3DState_MixTextureWithColour(int32_t f)
{
    // With f = 16384 the result is a quarter texture and three quarters colour. The factor travels
    // as the alpha of the constant colour.
    if (f < 0) f = 0;
    if (f > 65536) f = 65536;
    // Interpolate(texture, primary colour, constant alpha): texture x a + colour x (1 - a).
    const GLfixed constant[4] = {65536, 65536, 65536, f};
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvx(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
    glTexEnvx(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
    glTexEnvx(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvx(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
    glTexEnvx(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvx(GL_TEXTURE_ENV, GL_SRC2_RGB, GL_CONSTANT);
    glTexEnvx(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
    // Alpha is not interpolated; it stays texture alpha times colour alpha.
    glTexEnvx(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvx(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
    glTexEnvx(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvx(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_PRIMARY_COLOR);
    glTexEnvx(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    glTexEnvxv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
}

void M3DState_ModulateTexture()
{
    // The combiner settings may stay, as GL reads them only in GL_COMBINE mode.
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
