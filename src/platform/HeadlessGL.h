#pragma once
// An OpenGL ES 1.1 context without a window, for render tests and benchmarks: Mesa's surfaceless
// EGL platform with a pbuffer of the given size (by default the game's portrait 320 x 480 frame)
// with a depth buffer of at least 16 bits. Create makes it current; the destructor releases it.
// Read the result with glReadPixels.
//
//     CHeadlessGL gl;
//     ASSERT_TRUE(gl.Create()) << gl.GetError();

class CHeadlessGL {
public:
    CHeadlessGL();
    ~CHeadlessGL();
    CHeadlessGL(const CHeadlessGL&) = delete;
    CHeadlessGL& operator=(const CHeadlessGL&) = delete;

    bool Create(int width = 320, int height = 480);
    void Destroy();
    bool MakeCurrent();
    // A second context on the same surface sharing the first one's textures, as the window has
    // one to draw the game's frame in and one to present it; MakePresentCurrent switches to it
    // and MakeCurrent back.
    bool CreatePresentContext();
    bool MakePresentCurrent();

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const char* GetError() const { return m_error; }

private:
    bool Fail(const char* message);

    void* m_display;
    void* m_surface;
    void* m_context;
    void* m_config = nullptr;
    void* m_presentContext = nullptr;
    int m_width;
    int m_height;
    const char* m_error;
};
