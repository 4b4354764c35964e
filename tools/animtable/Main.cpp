// gvanimtable: writes the keeper's ball-holding hand tables (k_starrCaptureInfo) as C++ source,
// measured on the keeper animations that the descriptions of content/anim/ make. It builds the
// animations with the same code as gvcontent, so the tables match the animations in res.pak.
//
// usage: gvanimtable --source CONTENT_DIR --out FILE.cpp
#include "content/anim/AnimBuilder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadFile(const std::string& path, std::string& out)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

// The entries of behaviours 150..185: the table each reads and whether mirrored.
struct Entry {
    const char* table = nullptr;
    bool mirror = 0;
};

const Entry kEntries[36] = {
    {nullptr, false},                                   // 150
    {"stCaptureFrameInfo_GK_Rush_Out_Left", false},      // 151
    {"stCaptureFrameInfo_GK_Rush_Out_Left", true},       // 152
    {"stCaptureFrameInfo_GK_KICK_OUT", false},           // 153
    {"stCaptureFrameInfo_GK_SaveMidGround", false},      // 154
    {"stCaptureFrameInfo_GK_Save_Left_Jump", false},     // 155
    {"stCaptureFrameInfo_GK_Save_Left_Jump", true},      // 156
    {"stCaptureFrameInfo_GK_Save_Left_Low", false},      // 157
    {"stCaptureFrameInfo_GK_Save_Left_Low", true},       // 158
    {"stCaptureFrameInfo_GK_SaveLeftSideDown", false},   // 159
    {"stCaptureFrameInfo_GK_SaveLeftSideDown", true},    // 160
    {"stCaptureFrameInfo_GK_STAND_WITH_BALL", false},    // 161
    {"stCaptureFrameInfo_GK_RUN_WITH_BALL", false},      // 162
    {"stCaptureFrameInfo_GK_Run_Backward_Withball", false},  // 163
    {"stCaptureFrameInfo_GK_UpToStand", false},          // 164
    {"stCaptureFrameInfo_CatchBall", false},             // 165
    {"stCaptureFrameInfo_GK_SAVE_UP_JUMP", false},       // 166
    {nullptr, false},                                   // 167
    {nullptr, false},                                   // 168
    {"stCaptureFrameInfo_GK_ThrowBall_Left", false},     // 169
    {"stCaptureFrameInfo_GK_ThrowBall_Left", true},      // 170
    {"stCaptureFrameInfo_GK_ThrowBall_Left_Short", false},  // 171
    {"stCaptureFrameInfo_GK_ThrowBall_Left_Short", true},   // 172
    {"stCaptureFrameInfo_CatchBall_Mid", false},         // 173
    {"stCaptureFrameInfo_ThrowIn_Ready", false},         // 174
    {"stCaptureFrameInfo_ThrowIn", false},               // 175
    {"stCaptureFrameInfo_SaveBackHigh_Left", false},     // 176
    {"stCaptureFrameInfo_SaveBackHigh_Left", true},      // 177
    {nullptr, false},                                   // 178
    {nullptr, false},                                   // 179
    {"stCaptureFrameInfo_SaveSideDownLose_Left", false}, // 180
    {"stCaptureFrameInfo_SaveSideDownLose_Left", true},  // 181
    {"stCaptureFrameInfo_SaveLowLose_Left", false},      // 182
    {"stCaptureFrameInfo_SaveLowLose_Left", true},       // 183
    {"stCaptureFrameInfo_SaveJumpLose_Left", false},     // 184
    {"stCaptureFrameInfo_SaveJumpLose_Left", true},      // 185
};

}  // namespace

int main(int argc, char** argv)
{
    std::string source, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--source")) source = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
    }
    if (source.empty() || out.empty()) {
        std::fprintf(stderr, "usage: gvanimtable --source CONTENT_DIR --out FILE.cpp\n");
        return 2;
    }
    std::vector<std::string> files;
    const std::string dir = source + "/anim";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0) files.push_back(n);
        }
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return (a == "poses.txt") > (b == "poses.txt");
    });
    anim::Library lib;
    for (const std::string& f : files) {
        std::string text, error;
        if (!ReadFile(dir + "/" + f, text) || !anim::ParseAnimFile("anim/" + f, text, lib, error)) {
            std::fprintf(stderr, "gvanimtable: %s\n", error.empty() ? ("cannot read " + f).c_str() : error.c_str());
            return 1;
        }
    }
    anim::AnimBuilder built;
    if (!built.Build(lib)) {
        for (const std::string& e : built.Errors()) std::fprintf(stderr, "gvanimtable: %s\n", e.c_str());
        return 1;
    }
    std::ostringstream s;
    s << "// Made by gvanimtable from content/anim/: the ball-holding hand tables of the keeper and\n"
         "// throw-in animations. Do not edit; change the descriptions instead.\n"
         "#include \"match/FootBallCaptureInfo.h\"\n\nnamespace {\n\n";
    for (const anim::HoldTable& t : built.HoldTables()) {
        s << "const _FOOTBALL_CaptureFrame " << t.name << "[" << t.rows.size() << "] = {\n";
        for (const anim::HoldRow& r : t.rows)
            s << "    {" << r.frame << ", " << r.x << ", " << r.y << ", " << r.z << "},\n";
        s << "};\n\n";
    }
    s << "}  // namespace\n\nconst _FOOTBALL_CaptureInfo k_starrCaptureInfo[kCaptureInfoCount] = {\n";
    for (int i = 0; i < 36; ++i) {
        const Entry& e = kEntries[i];
        const anim::HoldTable* t = nullptr;
        for (const anim::HoldTable& h : built.HoldTables())
            if (e.table && !std::strcmp(h.name, e.table)) t = &h;
        if (e.table && !t) {
            std::fprintf(stderr, "gvanimtable: no animation makes %s\n", e.table);
            return 1;
        }
        if (!t) s << "    {nullptr, 0, 0},  // " << 150 + i << "\n";
        else s << "    {" << t->name << ", " << (e.mirror ? 1 : 0) << ", " << t->rows.size() << "},  // " << 150 + i << "\n";
    }
    s << "};\n";
    // Written only when the bytes change, so that the game library is not rebuilt for nothing.
    std::string old;
    if (ReadFile(out, old) && old == s.str()) return 0;
    std::ofstream f(out, std::ios::binary);
    f << s.str();
    return f ? 0 : 1;
}
