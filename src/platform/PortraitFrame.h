#pragma once
// The portrait 320 x 480 frame the game draws into, as on the phone, and its presentation
// upright in a landscape drawable: at the largest whole multiple of 480 x 320 that fits, sampled
// nearest so the pixels stay crisp, centred with black bars (see FitFrame); scaled down smoothly
// in a drawable too small for 480 x 320. The frame is an offscreen framebuffer
// (GL_OES_framebuffer_object) with a colour texture and a depth buffer of 16 bits; the game
// draws its landscape space into it rotated (see CGraphicsGL::BeginDraw2D), and DrawUpright
// turns it back. Owned by the platform layer; render tests use it with a headless context.

class CPortraitFrame {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 480;

    // In the drawing context: makes the frame and leaves it bound as the drawing target.
    bool Create();
    void Destroy();
    void Bind();
    // Binds the drawable's own framebuffer again.
    void Unbind();
    unsigned GetTexture() const { return m_nColour; }
    const char* GetError() const { return m_szError; }

    // In the presenting context (which may be another one sharing the frame's texture): the
    // fixed state of presentation, set once, and the frame drawn upright in a drawable of the
    // given size, with the bars around it cleared to black.
    static void SetUpPresentation();
    static void DrawUpright(unsigned texture, int drawableWidth, int drawableHeight);

private:
    bool Fail(const char* message);

    unsigned m_nFramebuffer = 0;
    unsigned m_nColour = 0;
    unsigned m_nDepth = 0;
    const char* m_szError = "";
};
