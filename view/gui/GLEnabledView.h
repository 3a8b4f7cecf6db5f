#pragma once
// The OpenGL view base: a QOpenGLWidget with a compatibility-profile context, depth buffer
// and double buffering, turning initialise, resize and paint into four overridable steps.
// GL is called only inside these steps, with the context current. Text put into the scene
// through DrawBitmapText is drawn over the GL frame with QPainter.

#include "view/GLText.h"

#include <QColor>
#include <QFont>
#include <QOpenGLWidget>
#include <QStaticText>
#include <QString>

#include <unordered_map>
#include <vector>

class CGLEnabledView : public QOpenGLWidget, public CGLText {
    Q_OBJECT
public:
    explicit CGLEnabledView(QWidget* parent = nullptr);
    ~CGLEnabledView() override;

    // The surface format every view asks for: compatibility profile, depth, double buffer.
    static QSurfaceFormat GLFormat();

    // CGLText: recorded at the current raster position, drawn after the scene.
    void DrawBitmapText(const char* text) override;
    // Marks the text as ready (the glyphs come from the system font at paint time).
    void CreateBitmapFont();
    // The font the texts are drawn in, so that a frame can make room for them.
    QFont TextFont() const;

    // True once a GL context failed: the view stays blank and the program goes on.
    bool GLFailed() const { return m_bGLFailed; }
    // Frames painted so far.
    int FramesPainted() const { return m_framesPainted; }

    int m_width = 0;
    int m_height = 0;
    double m_aspect = 1.0;
    int m_bFontReady = 0;

protected:
    // Once, with the new context current. Base: depth test, black clear colour, depth 1.
    virtual void InitGL();
    // On each new size with both sides positive. Base: viewport and a 40 degree perspective.
    virtual void ResizeGL(int cx, int cy);
    // One frame, between the clear and the buffer swap. Base: nothing.
    virtual void RenderScene() {}
    // Colour the frame is cleared to; asked before the clear so a change shows at once.
    virtual QColor ClearColour() const { return Qt::black; }

    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

    // Re-entrancy flag of the frame, shared by every view.
    static int s_bDrawing;

private:
    struct PendingText {
        float x = 0, y = 0; // window pixels, y upwards, of the raster position
        QColor colour;
        QString text;
    };
    void DrawPendingTexts();
    void ReportContextFailure();

    std::vector<PendingText> m_texts;
    // The laid-out texts of the last frames, while they are few (legend, title, axes).
    std::unordered_map<QString, QStaticText> m_laidOut;
    bool m_bGLFailed = false;
    int m_framesPainted = 0;
    bool m_bInPaint = false;
};
