#pragma once
// Text in the GL scene: the caller sets the colour and the raster position
// (glColor, glRasterPos) and hands the text over; the view draws it over its frame.
// Drawing code of the model classes reaches the view only through this interface.

class CGLText {
public:
    virtual ~CGLText() = default;
    // Draws the text at the current raster position in the current raster colour;
    // nothing when the position is clipped away or no text can be drawn.
    virtual void DrawBitmapText(const char* text) = 0;
};
