// Coil elements drawn in immediate mode into the view's current model-view matrix: solids as
// red bodies with blue outlines, filaments as red lines, currents as green strokes.

#include "sources/CoilFieldSource.h"
#include "sources/CoilGeometry.h"

#include <GL/gl.h>

#include <cmath>

namespace fieldSource {

namespace {

// Alpha counts in both modes; shading decides whether a colour goes in as a plain vertex colour or
// as a material.
struct Style {
    float alpha = 1.0f;
    bool shading = false;
};

// The colour stays current until the next call. DrawArc relies on this: its end faces take the red
// that DrawRingSector left.
void SetCoilColour(const Style& s, float r, float g, float b) {
    if (!s.shading) {
        glColor4f(r, g, b, s.alpha);
        return;
    }
    const GLfloat c[4] = {r, g, b, s.alpha};
    // With lighting on, glColor has no effect unless colour material is enabled, so the colour
    // goes in as material. The alpha of a lit vertex comes from the diffuse entry.
    glMaterialfv(GL_FRONT, GL_SPECULAR, c);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, c);
    glMaterialfv(GL_FRONT, GL_AMBIENT, c);
    glMaterialf(GL_FRONT, GL_SHININESS, 75.0f);
}

void V(const CPoints& p) { glVertex3f(static_cast<float>(p.m_x), static_cast<float>(p.m_y), static_cast<float>(p.m_z)); }
void N(const CPoints& p) { glNormal3f(static_cast<float>(p.m_x), static_cast<float>(p.m_y), static_cast<float>(p.m_z)); }
CPoints Lerp(const CPoints& p, const CPoints& q, double t) {
    return Pt(p.m_x + (q.m_x - p.m_x) * t, p.m_y + (q.m_y - p.m_y) * t, p.m_z + (q.m_z - p.m_z) * t);
}

// Draws three pieces near the end of p to q, each with its own width, so falling widths give a
// tapering head: {6, 4, 2} draws 0.8 to 0.85 at width 6, 0.85 to 0.9 at 4 and 0.9 to 0.95 at 2.
// The last width stays set, so callers go back to 1 themselves.
void ArrowHead(const CPoints& p, const CPoints& q, const float widths[3]) {
    const double f[4] = {0.8, 0.85, 0.9, 0.95};
    for (int i = 0; i < 3; ++i) {
        glLineWidth(widths[i]);
        glBegin(GL_LINES);
        V(Lerp(p, q, f[i]));
        V(Lerp(p, q, f[i + 1]));
        glEnd();
    }
}

// Draws n pieces of a ring between radii ri and ro, from z = -h to z = 0 of the caller's matrix; k
// turns the angles a and step into radians. It does not restore the matrix: on return the origin
// lies h lower, so callers keep it between a push and a pop. With n = 0 only that shift and the
// red colour remain.
void DrawRingSector(const Style& s, float a, int n, float ri, float ro, float step, float h, float k) {
    if (n > 0) {
        SetCoilColour(s, 0, 0, 1);
        for (int i = 0; i < n; ++i) {
            const float t0 = (a + i * step) * k, t1 = (a + (i + 1) * step) * k;
            // Each strip leaves the edge at t0 open; from the second piece on, that edge is the t1
            // edge of the piece before.
            for (float r : {ro, ri}) {
                glBegin(GL_LINE_STRIP);
                glVertex3f(r * std::cos(t0), r * std::sin(t0), -h);
                glVertex3f(r * std::cos(t1), r * std::sin(t1), -h);
                glVertex3f(r * std::cos(t1), r * std::sin(t1), 0);
                glVertex3f(r * std::cos(t0), r * std::sin(t0), 0);
                glEnd();
            }
            glBegin(GL_LINE_STRIP);
            glVertex3f(ri * std::cos(t0), ri * std::sin(t0), -h);
            glVertex3f(ro * std::cos(t0), ro * std::sin(t0), -h);
            glVertex3f(ro * std::cos(t0), ro * std::sin(t0), 0);
            glVertex3f(ri * std::cos(t0), ri * std::sin(t0), 0);
            glEnd();
        }
    }
    // From here the body is given as z = 0 to h instead of -h to 0, which puts the red faces on
    // the blue outlines.
    glTranslatef(0, 0, -h);
    SetCoilColour(s, 1, 0, 0);
    for (int i = 0; i < n; ++i) {
        // The middle angle m gives one normal for a whole flat side: a piece from 0 to 11.25
        // degrees gets the normal at 5.625.
        const float t0 = (a + i * step) * k, t1 = (a + (i + 1) * step) * k, m = (a + (i + 0.5f) * step) * k;
        glBegin(GL_QUADS);
        glNormal3f(0, 0, 1);
        glVertex3f(ri * std::cos(t0), ri * std::sin(t0), h);
        glVertex3f(ri * std::cos(t1), ri * std::sin(t1), h);
        glVertex3f(ro * std::cos(t1), ro * std::sin(t1), h);
        glVertex3f(ro * std::cos(t0), ro * std::sin(t0), h);
        glNormal3f(0, 0, -1);
        glVertex3f(ri * std::cos(t0), ri * std::sin(t0), 0);
        glVertex3f(ri * std::cos(t1), ri * std::sin(t1), 0);
        glVertex3f(ro * std::cos(t1), ro * std::sin(t1), 0);
        glVertex3f(ro * std::cos(t0), ro * std::sin(t0), 0);
        glNormal3f(std::cos(m), std::sin(m), 0);
        glVertex3f(ro * std::cos(t0), ro * std::sin(t0), 0);
        glVertex3f(ro * std::cos(t1), ro * std::sin(t1), 0);
        glVertex3f(ro * std::cos(t1), ro * std::sin(t1), h);
        glVertex3f(ro * std::cos(t0), ro * std::sin(t0), h);
        glNormal3f(-std::cos(m), -std::sin(m), 0);
        glVertex3f(ri * std::cos(t0), ri * std::sin(t0), 0);
        glVertex3f(ri * std::cos(t1), ri * std::sin(t1), 0);
        glVertex3f(ri * std::cos(t1), ri * std::sin(t1), h);
        glVertex3f(ri * std::cos(t0), ri * std::sin(t0), h);
        glEnd();
    }
}

// Draws one arrow per division of the arc in the plane z = 0, towards growing angles for a
// positive current. Stroke limits are fractions of the step: with phi1 = 0 and a step of 10
// degrees, the stroke of width 4 in the positive arrow i = 2 runs from 26 to 27 degrees. A current
// of 0 would take the negative table, so callers test for it first.
void CurrentArrows(const Style& s, double current, double radius, double phi1, const ArcDivision& d) {
    struct Stroke {
        float f0, f1, width;
    };
    static const Stroke positive[] = {{0, 0.6f, 1}, {0.6f, 0.7f, 4}, {0.7f, 0.75f, 3}, {0.75f, 0.8f, 3}};
    static const Stroke negative[] = {{0.2f, 0.25f, 1}, {0.25f, 0.3f, 3}, {0.3f, 0.4f, 4}, {0.4f, 0.8f, 1}};
    SetCoilColour(s, 0, 1, 0);
    const Stroke* strokes = current > 0 ? positive : negative;
    const float r = static_cast<float>(radius);
    for (int k = 0; k < 4; ++k) {
        glLineWidth(strokes[k].width);
        for (int i = 0; i < d.count; ++i) {
            const float a0 = static_cast<float>(phi1 + (i + strokes[k].f0) * d.step) * kDegToRad;
            const float a1 = static_cast<float>(phi1 + (i + strokes[k].f1) * d.step) * kDegToRad;
            glBegin(GL_LINE_STRIP);
            glVertex3f(r * std::cos(a0), r * std::sin(a0), 0);
            glVertex3f(r * std::cos(a1), r * std::sin(a1), 0);
            glEnd();
        }
    }
}

// Draws a solid arc with half of each width on either side of its centre line: radius 0.1 and
// radial width 0.05 give ri = 0.075 and ro = 0.125. The arrows come first, while z = 0 is still
// the middle plane; the shift by axial / 2 then puts the top of the body at z = 0, as
// DrawRingSector expects.
void DrawArc(const Style& s, const CPoints& c, double current, double radius, double axial, double radial,
             double alpha, double beta, double phi1, double phi2) {
    glEnable(GL_NORMALIZE);
    const ArcDivision d = DivideArc(phi1, phi2);
    glPushMatrix();
    glTranslatef(static_cast<float>(c.m_x), static_cast<float>(c.m_y), static_cast<float>(c.m_z));
    // The rotation given last acts on the points first: the arc is tilted by beta about x, then
    // turned by alpha about z, then moved to its centre.
    glRotatef(static_cast<float>(alpha), 0, 0, 1);
    glRotatef(static_cast<float>(beta), 1, 0, 0);
    if (current != 0)
        CurrentArrows(s, current, radius, phi1, d);
    glLineWidth(1);
    glTranslatef(0, 0, static_cast<float>(axial / 2));
    const float ri = static_cast<float>(radius - radial / 2), ro = static_cast<float>(radius + radial / 2);
    const float h = static_cast<float>(axial);
    DrawRingSector(s, static_cast<float>(phi1), d.count, ri, ro, static_cast<float>(d.step), h, kDegToRad);
    glBegin(GL_QUADS);
    // The end faces run from z = 0 to h because DrawRingSector has already moved the origin down
    // by h.
    for (double phi : {phi1, phi2}) {
        const float p = static_cast<float>(phi) * kDegToRad;
        glVertex3f(ri * std::cos(p), ri * std::sin(p), 0);
        glVertex3f(ro * std::cos(p), ro * std::sin(p), 0);
        glVertex3f(ro * std::cos(p), ro * std::sin(p), h);
        glVertex3f(ri * std::cos(p), ri * std::sin(p), h);
    }
    glEnd();
    glPopMatrix();
}

void DrawBrick(const Style& s, const Brick& b, double current) {
    glEnable(GL_NORMALIZE);
    glPushMatrix();
    SetCoilColour(s, 0, 0, 1);
    glBegin(GL_LINES);
    // Each pass gives one edge of the tail face, one of the head face and one between them, twelve
    // in all; % 4 joins corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i) {
        V(b.tailCorners[static_cast<std::size_t>(i)]);
        V(b.tailCorners[static_cast<std::size_t>((i + 1) % 4)]);
        V(b.headCorners[static_cast<std::size_t>(i)]);
        V(b.headCorners[static_cast<std::size_t>((i + 1) % 4)]);
        V(b.tailCorners[static_cast<std::size_t>(i)]);
        V(b.headCorners[static_cast<std::size_t>(i)]);
    }
    glEnd();
    if (current != 0) {
        SetCoilColour(s, 0, 1, 0);
        glLineWidth(1);
        glBegin(GL_LINES);
        V(b.tail);
        V(b.head);
        glEnd();
        const float widths[3] = {6, 4, 2};
        ArrowHead(b.tail, b.head, widths);
    }
    glPopMatrix();
    glLineWidth(1);
    SetCoilColour(s, 1, 0, 0);
    const auto& t = b.tailCorners;
    const auto& h = b.headCorners;
    auto neg = [](const CPoints& p) { return Pt(-p.m_x, -p.m_y, -p.m_z); };
    glBegin(GL_QUADS);
    N(neg(b.axis));
    V(t[0]); V(t[1]); V(t[2]); V(t[3]);
    N(b.axis);
    V(h[0]); V(h[1]); V(h[2]); V(h[3]);
    N(b.aDir); // corners 0 and 3 lie on the +A side
    V(t[0]); V(t[3]); V(h[3]); V(h[0]);
    N(neg(b.aDir));
    V(t[1]); V(t[2]); V(h[2]); V(h[1]);
    N(b.bDir); // corners 0 and 1 lie on the +B side
    V(t[0]); V(t[1]); V(h[1]); V(h[0]);
    N(neg(b.bDir));
    V(t[2]); V(t[3]); V(h[3]); V(h[2]);
    glEnd();
}

// Draws one element in its own coordinate system, taking a local point to origin + x ex + y ey + z
// ez. The coordinate id is looked up on each call and m_coordIndex is not used, so a changed list
// is followed; an unknown id gives index 0.
void DrawElement(const Style& s, const CCoilElem& e, const CSourceContext& context) {
    const CCoord frame = ElementFrame(context.coords, FindCoordIndex(context.coords, e.m_coordId));
    glPushMatrix();
    glTranslatef(static_cast<float>(frame.m_origin.m_x), static_cast<float>(frame.m_origin.m_y),
                 static_cast<float>(frame.m_origin.m_z));
    // OpenGL reads the array column by column, so each group of four is an axis vector, not a row.
    const GLfloat m[16] = {static_cast<float>(frame.m_ex.m_x), static_cast<float>(frame.m_ex.m_y),
                           static_cast<float>(frame.m_ex.m_z), 0,
                           static_cast<float>(frame.m_ey.m_x), static_cast<float>(frame.m_ey.m_y),
                           static_cast<float>(frame.m_ey.m_z), 0,
                           static_cast<float>(frame.m_ez.m_x), static_cast<float>(frame.m_ez.m_y),
                           static_cast<float>(frame.m_ez.m_z), 0,
                           0, 0, 0, 1};
    glMultMatrixf(m);
    const auto& p = e.m_params;
    switch (e.m_kind) {
    case COIL_LOOP:
    case COIL_LOOP_INT: {
        glEnable(GL_NORMALIZE);
        glPushMatrix();
        // DrawRingSector works downwards from z = 0, so the origin goes to the top of the loop:
        // centre Z 0 and axial width 0.05 put the body between -0.025 and 0.025. The 32 pieces of
        // 11.25 degrees close the circle.
        glTranslatef(0, 0, static_cast<float>(p[P_CZ] + p[P_AXIAL] / 2));
        DrawRingSector(s, 0, 32, static_cast<float>(p[P_RADIUS] - p[P_RADIAL] / 2),
                       static_cast<float>(p[P_RADIUS] + p[P_RADIAL] / 2), 11.25f, static_cast<float>(p[P_AXIAL]),
                       kDegToRad);
        glPopMatrix();
        break;
    }
    case COIL_ARC:
    case COIL_ARC_INT:
        DrawArc(s, Pt(p[P_CX], p[P_CY], p[P_CZ]), p[P_CURRENT], p[P_RADIUS], p[P_AXIAL], p[P_RADIAL], p[P_ALPHA],
                p[P_BETA], p[P_PHI1], p[P_PHI2]);
        break;
    case COIL_FARC: {
        const ArcDivision d = DivideArc(p[P_PHI1], p[P_PHI2]);
        glPushMatrix();
        glTranslatef(static_cast<float>(p[P_CX]), static_cast<float>(p[P_CY]), static_cast<float>(p[P_CZ]));
        glRotatef(static_cast<float>(p[P_ALPHA]), 0, 0, 1);
        glRotatef(static_cast<float>(p[P_BETA]), 1, 0, 0);
        SetCoilColour(s, 1, 0, 0);
        const float r = static_cast<float>(p[P_RADIUS]);
        glBegin(GL_LINE_STRIP);
        // The strip needs one point more than it has segments, hence <=.
        for (int i = 0; i <= d.count; ++i) {
            const float t = static_cast<float>(p[P_PHI1] + i * d.step) * kDegToRad;
            glVertex3f(r * std::cos(t), r * std::sin(t), 0);
        }
        glEnd();
        if (p[P_CURRENT] != 0)
            CurrentArrows(s, p[P_CURRENT], p[P_RADIUS], p[P_PHI1], d);
        glLineWidth(1);
        glPopMatrix();
        break;
    }
    case COIL_LINE: {
        // Coincident points have no direction: nothing to point at.
        if (auto d = LineDirection(e.Start(), e.End())) {
            glPushMatrix();
            SetCoilColour(s, 0, 0, 1);
            glLineWidth(3);
            glBegin(GL_LINES);
            glVertex3f(0, 0, 0);
            V(*d);
            glEnd();
            const float widths[3] = {6, 5, 4};
            ArrowHead(Pt(0, 0, 0), *d, widths);
            glPopMatrix();
            glLineWidth(1);
        }
        break;
    }
    case COIL_GCE:
    case COIL_GCE_INT:
        DrawBrick(s, MakeBrick(e.Start(), e.End(), Pt(p[1], p[2], p[3]), Pt(p[4], p[5], p[6]), p[P_CURRENT]),
                  p[P_CURRENT]);
        break;
    case COIL_FGCE: {
        // A filament has no cross-section: both vectors are zero, and only the tail and head of
        // the result are used.
        const Brick b = MakeBrick(e.Start(), e.End(), Pt(0, 0, 0), Pt(0, 0, 0), p[P_CURRENT]);
        glPushMatrix();
        SetCoilColour(s, 1, 0, 0);
        glBegin(GL_LINES);
        V(b.tail);
        V(b.head);
        glEnd();
        if (p[P_CURRENT] != 0) {
            SetCoilColour(s, 0, 1, 0);
            const float widths[3] = {6, 4, 2};
            ArrowHead(b.tail, b.head, widths);
            glLineWidth(1);
        }
        glPopMatrix();
        break;
    }
    case COIL_UNIF: {
        // Slots 1 to 3 hold the field for this kind, so the arrow's length follows its strength: 1
        // T along z ends at z = 1.
        const CPoints b = Pt(p[1], p[2], p[3]);
        glPushMatrix();
        SetCoilColour(s, 0, 1, 0);
        glLineWidth(3);
        glBegin(GL_LINES);
        glVertex3f(0, 0, 0);
        V(b);
        glEnd();
        const float widths[3] = {6, 5, 4};
        ArrowHead(Pt(0, 0, 0), b, widths);
        glPopMatrix();
        glLineWidth(1);
        break;
    }
    case COIL_RECT:
    case COIL_RACE: {
        std::vector<StraightSide> sides;
        std::vector<ArcPiece> arcs;
        // Rectangles and racetracks are drawn as straight bricks and arcs that all carry
        // m_rectCurrent. Their sizes come from the m_rect members, not from m_params.
        RectPieces(e, sides, arcs);
        for (const auto& side : sides)
            DrawBrick(s, MakeBrick(side.start, side.end, side.a, side.b, e.m_rectCurrent), e.m_rectCurrent);
        for (const auto& arc : arcs)
            DrawArc(s, arc.centre, e.m_rectCurrent, e.m_rectR, e.m_rectH, e.m_rectW, 0, 0, arc.phi1, arc.phi2);
        break;
    }
    // COIL_DIPO has no case above, so nothing is drawn for it.
    default:
        break;
    }
    glPopMatrix();
}

} // namespace

// The value named transparency is used as alpha: with blending on, 1 is opaque and 0 invisible.
void CCoilFieldSource::Draw(const CSourceContext& context, float transparency, bool shading) const {
    if (!m_shown)
        return;
    const Style style{transparency, shading};
    for (const auto& e : m_elements)
        DrawElement(style, *e, context);
}

} // namespace fieldSource
