#pragma once
// The online screens' 14 fonts as the content tool rasterises them ("font1" .. "font14"): the face,
// the pixel size and the outline (0 none; else the padding left and right, which the host's
// character spacing for that font takes back: -6 and -5).

struct OnlineFontSpec {
    const char* face;
    int pixelSize;
    int padLeft, padRight;
};
extern const OnlineFontSpec kOnlineFonts[14];
