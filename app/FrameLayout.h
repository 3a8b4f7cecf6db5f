#pragma once
// Sizes the main frame gives the two panel rows when it shows them, from its client area.

struct PanelSizes {
    int first;  // size of the upper (or left) pane
    int second; // passed on as computed; the last pane of a splitter takes what remains
};

// The item-editor row below: the top row's height and the second value.
PanelSizes SecondPanelSizes(int clientWidth, int clientHeight);
// The first panel under the command tree: the tree's height and the second value.
PanelSizes FirstPanelSizes(int clientWidth, int clientHeight, bool large);
