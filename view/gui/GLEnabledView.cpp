/*
 * Wraps Qt's OpenGL callbacks around overridable scene steps and protects the state between them.
 * A frame clears the buffers, saves the GL state, renders the scene, restores the state and then
 * paints the queued texts. DrawBitmapText fills that queue during rendering, and DrawPendingTexts
 * empties it with a QPainter. A failed context is remembered per view and turns later resizes and
 * paints into no-ops.
 */
#include "view/gui/GLEnabledView.h"

#include "platform/Platform.h"

#include <QOpenGLContext>
#include <QFontMetricsF>
#include <QPainter>
#include <QSurfaceFormat>

#include <GL/gl.h>
#include <GL/glu.h>

#include <exception>

int CGLEnabledView::s_bDrawing = 0;

namespace {
// One message for the whole program, however many views fail.
bool g_contextFailureShown = false;
} // namespace

CGLEnabledView::CGLEnabledView(QWidget* parent) : QOpenGLWidget(parent) {
    // The format has to be set before the widget creates its context; later it would have no
    // effect.
    setFormat(GLFormat());
    setCursor(Qt::SizeAllCursor);
    setMinimumSize(16, 16);
}

CGLEnabledView::~CGLEnabledView() = default;

QSurfaceFormat CGLEnabledView::GLFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // The matrix stack, attribute stack and raster position calls used here do not exist in a core
    // profile.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    return format;
}

void CGLEnabledView::ReportContextFailure() {
    // Set before the early return, so a second failing view is disabled too, though without a
    // message.
    m_bGLFailed = true;
    if (g_contextFailureShown)
        return;
    g_contextFailureShown = true;
    platform::MessageBox("OpenGL is not available: the 3D view stays empty.\n"
                         "Everything else can be used as usual.",
                         platform::MB_OK | platform::MB_ICONWARNING);
}

void CGLEnabledView::initializeGL() {
    QOpenGLContext* ctx = context();
    if (!ctx || !ctx->isValid()) {
        ReportContextFailure();
        return;
    }
    try {
        InitGL();
    } catch (const std::exception&) {
        // A failed set-up leaves the default state; drawing goes on.
    }
}

void CGLEnabledView::InitGL() {
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClearDepth(1.0);
}

void CGLEnabledView::resizeGL(int w, int h) {
    if (w <= 0 || h <= 0 || m_bGLFailed)
        return; // minimising keeps the previous size and projection
    m_width = w;
    m_height = h;
    m_aspect = static_cast<double>(w) / static_cast<double>(h);
    ResizeGL(w, h);
}

void CGLEnabledView::ResizeGL(int cx, int cy) {
    // Qt gives sizes in logical pixels but the viewport needs device pixels: a width of 800 at a
    // ratio of 1.5 becomes 1200.
    const qreal dpr = devicePixelRatioF();
    glViewport(0, 0, static_cast<GLint>(cx * dpr), static_cast<GLint>(cy * dpr));
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The model origin sits 4 units from the eye, where half of 40 degrees shows about 1.46 units
    // above and below the centre.
    gluPerspective(40.0, m_aspect, 0.1, 10.0);
    glTranslatef(0.f, 0.f, -4.f);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void CGLEnabledView::paintGL() {
    // The flag is shared, so a paint of another view is dropped as well while this one draws.
    if (s_bDrawing || m_bGLFailed)
        return; // a paint during a frame is dropped
    if (!context() || !context()->isValid()) {
        ReportContextFailure();
        return;
    }
    s_bDrawing = 1;
    ++m_framesPainted;
    m_texts.clear();
    const QColor clear = ClearColour();
    glClearColor(clear.redF(), clear.greenF(), clear.blueF(), 1.f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The attribute stack does not hold matrices, so both matrix stacks are pushed separately.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // An exception passing through would skip the pops and leave s_bDrawing at 1, and every view
    // would then drop its paints.
    try {
        RenderScene();
    } catch (const std::exception&) {
        // Nothing thrown may leave the frame: what was drawn so far stays.
    }
    // The scene may leave any matrix mode behind, so each pop first selects its own stack.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    DrawPendingTexts();
    s_bDrawing = 0;
}

void CGLEnabledView::CreateBitmapFont() {
    m_bFontReady = 1;
}

QFont CGLEnabledView::TextFont() const {
    QFont f = font();
    f.setPixelSize(12);
    return f;
}

void CGLEnabledView::DrawBitmapText(const char* text) {
    if (!m_bFontReady || !text || !*text || !s_bDrawing)
        return;
    GLboolean valid = GL_FALSE;
    // A raster position clipped by the view volume is invalid, and the whole text is then left
    // out.
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (!valid)
        return;
    GLfloat pos[4];
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
    // GL fixes this colour when the raster position is set, so the scene must choose the colour
    // before the position.
    glGetFloatv(GL_CURRENT_RASTER_COLOR, colour);
    PendingText t;
    t.x = pos[0];
    t.y = pos[1];
    t.colour = QColor::fromRgbF(colour[0], colour[1], colour[2], 1.f);
    t.text = QString::fromLatin1(text);
    m_texts.push_back(std::move(t));
}

void CGLEnabledView::DrawPendingTexts() {
    if (m_texts.empty())
        return;
    // The painter needs plain fill state whatever the scene left behind.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    QPainter painter(this);
    const QFont font = TextFont();
    painter.setFont(font);
    const qreal dpr = devicePixelRatioF();
    const qreal heightPx = height() * dpr;
    // The same few texts come back frame after frame: each is laid out once (a laid-out text
    // is placed by its top, a drawn one by its baseline). Many texts (labels of nodes or
    // elements) are drawn as they come.
    constexpr size_t kLaidOut = 256;
    const bool few = m_texts.size() <= kLaidOut;
    // Texts that keep changing, such as numbers, would otherwise pile up. Clearing above 1024
    // entries bounds the map at 1280, as a frame adds at most 256.
    if (!few || m_laidOut.size() > 4 * kLaidOut)
        m_laidOut.clear();
    const qreal ascent = QFontMetricsF(font).ascent();
    for (const PendingText& t : m_texts) {
        painter.setPen(t.colour);
        // GL counts y upwards in device pixels, the painter downwards in logical ones. At a ratio
        // of 2 and a height of 600 device pixels, y 100 becomes (600 - 100) / 2 = 250.
        const QPointF baseline(t.x / dpr, (heightPx - t.y) / dpr);
        if (!few) {
            painter.drawText(baseline, t.text);
            continue;
        }
        // The text alone is the key, because the colour comes from the pen at drawing time.
        auto it = m_laidOut.find(t.text);
        if (it == m_laidOut.end()) {
            QStaticText laidOut(t.text);
            // Plain text keeps a label containing markup characters from being read as rich text.
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.prepare(QTransform(), font);
            it = m_laidOut.emplace(t.text, std::move(laidOut)).first;
        }
        painter.drawStaticText(baseline - QPointF(0, ascent), it->second);
    }
    painter.end();
    m_texts.clear();
}
