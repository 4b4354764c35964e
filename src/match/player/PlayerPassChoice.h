#pragma once
// Pass and shot target choice: the kinds of pass target search (SELECTPASSPOINT_TYPE). The
// choice itself is a set of CPlayer operations.

enum SELECTPASSPOINT_TYPE {
    SELECTPASSPOINT_SHORT = 0,
    SELECTPASSPOINT_LONG = 1,
    SELECTPASSPOINT_CENTRE = 2,    // to a point at a given angle and distance; no receiver
    SELECTPASSPOINT_SHORT2 = 3,    // the same search as 0
    SELECTPASSPOINT_THROUGH = 4,
    SELECTPASSPOINT_LONGTHROUGH = 5,
    SELECTPASSPOINT_CORNER = 6     // the same as 2
};
