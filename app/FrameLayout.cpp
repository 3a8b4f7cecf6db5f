/*
 * Computes pane sizes, taking 50 off the height before testing it.
 */
#include "app/FrameLayout.h"

PanelSizes SecondPanelSizes(int w, int h) {
    h -= 50;
    PanelSizes s;
    // Height 850 becomes 800 and gives 550; height 475 becomes 425 and gives 100.
    s.first = h > 550 ? h - 250 : static_cast<int>(h / 4.25);
    s.second = w > 550 ? 450 : static_cast<int>(w / 4.25);
    return s;
}

PanelSizes FirstPanelSizes(int w, int h, bool large) {
    h -= 50;
    PanelSizes s;
    if (h > 725)
        s.first = large ? h - 625 : h - 525;
    else
        s.first = static_cast<int>(h / 3.25);
    s.second = w > 550 ? w - 450 : w / 2;
    return s;
}
