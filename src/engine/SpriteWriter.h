#pragma once
#include <cstdint>
#include <string>
#include <vector>

// CSpriteWriter: builds .bsprite files in the layout ASprite reads (the current version, modules
// with positions and sizes, 6-byte placements, byte frame rectangles). The content tool authors
// every sprite sheet with it; tests use it for fixtures.
class CSpriteWriter {
public:
    struct Module {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // A module placement, or a frame placement when isFrame is set; flags: 1 mirror H, 2 mirror V,
    // 4 quarter turn.
    struct Placement {
        int index = 0;
        int x = 0, y = 0;
        int flags = 0;
        bool isFrame = 0;
    };
    struct Frame {
        std::vector<Placement> placements;
        // Bounding rectangle; when w is 0 the writer takes the placed modules' union.
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct Step {
        int frame = 0;
        int time = 0;
        int x = 0, y = 0;
        int flags = 0;
    };

    int AddModule(int x, int y, int w, int h);
    int AddFrame(const Frame& frame);
    // A frame of one module placed at (0, 0), the glyph and icon case.
    int AddModuleFrame(int module);
    int AddAnimation(const std::vector<Step>& steps);

    const std::vector<Module>& GetModules() const { return m_Modules; }

    // false (with a reason) when an index leaves its table or a value does not fit its field.
    bool Build(std::vector<uint8_t>& out, std::string* error) const;

private:
    std::vector<Module> m_Modules;
    std::vector<Frame> m_Frames;
    std::vector<std::vector<Step>> m_Anims;
};
