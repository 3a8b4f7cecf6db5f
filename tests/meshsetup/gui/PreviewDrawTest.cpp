// The block-mesh and expansion previews drawn by Mesa's software renderer, read back as pixels.

#include "mesh/MeshData.h"
#include "meshsetup/Expansion.h"
#include "meshsetup/ModelAutoMesh.h"
#include "view/ViewOptions.h"

#include <GL/gl.h>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QtTest>

#include <memory>

// Both tests share one context and one framebuffer, set up in initTestCase, which Qt Test runs
// before the first test, and released in cleanupTestCase, which it runs after the last. A test
// calls Begin, draws, then reads colours with Pixel. Pixel must be given the same square as Begin,
// or it looks at another place.
class PreviewDrawTest : public QObject {
    Q_OBJECT

private:
    static constexpr int kSize = 100;
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;

    // Looking down z on the square [x0, x0 + w] x [y0, y0 + w].
    void Begin(double x0, double y0, double w) {
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The context outlives each scene, so state switched on by an earlier draw would carry
        // over. Lighting or blending would also alter the colours, which are compared exactly.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The viewport fills the framebuffer, so one pixel is w / 100 model units wide.
        glOrtho(x0, x0 + w, y0, y0 + w, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // The pixel at model point (x, y) of the square given to Begin.
    QRgb Pixel(double x, double y, double x0, double y0, double w) {
        glFinish();
        const QImage image = m_fbo->toImage();
        const int px = static_cast<int>((x - x0) / w * kSize);
        // Image rows count from the top while model y grows upwards, hence the flip. For (0.05,
        // 0.05) in the square from -0.05 with w 0.3, 0.1 / 0.3 * 100 is cut to 33, so px is 33 and
        // py is 99 - 33 = 66. A point on the right or upper edge of the square would give 100 or
        // -1, outside the image.
        const int py = kSize - 1 - static_cast<int>((y - y0) / w * kSize);
        return image.pixel(px, py) & 0xFFFFFF;
    }

    static QRgb PropertyRgb(const mesh::CMeshData& m, int index) {
        // COLORREF keeps red in its lowest byte and QRgb in its third, so the bytes are taken
        // apart and put together again. The mask drops the alpha that qRgb sets, as Pixel does.
        const mesh::COLORREF c = m.m_properties[static_cast<size_t>(index)].m_colour;
        return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) & 0xFFFFFF;
    }

    static CViewOptions Options() {
        CViewOptions o;
        o.m_transparency = 1.f;
        o.m_shading = 0;
        o.m_showEdges = 0;
        o.m_showElements = 1;
        return o;
    }

private slots:
    void initTestCase() {
        QSurfaceFormat format;
        // Begin works with the fixed-function matrix stack, which needs a compatibility context.
        format.setVersion(2, 1);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        m_surface.setFormat(format);
        m_surface.create();
        m_context.setFormat(format);
        QVERIFY(m_context.create());
        QVERIFY(m_context.makeCurrent(&m_surface));
        m_fbo = std::make_unique<QOpenGLFramebufferObject>(kSize, kSize, QOpenGLFramebufferObject::Depth);
        QVERIFY(m_fbo->bind());
    }

    void blockMeshShowsMaterialInsideAir() {
        CModelAutoMesh block;
        mesh::CMeshData m;
        m.FindOrAddProperty(7, 2); // an unrelated property first: air is not the second entry
        const CViewOptions options = Options();
        Begin(-0.05, -0.05, 0.3);
        block.DrawBlockMesh(m, options);
        // Looked up only after the draw: the test itself added nothing but property 7, so
        // DrawBlockMesh must have put 1 and 2 into the mesh.
        const int material = m.FindPropertyIndex(1), air = m.FindPropertyIndex(2);
        QVERIFY(material >= 0 && air >= 0);
        QCOMPARE(m.GetPropertyDimension(2), 3);
        QCOMPARE(Pixel(0.05, 0.05, -0.05, -0.05, 0.3), PropertyRgb(m, material));
        QCOMPARE(Pixel(0.15, 0.15, -0.05, -0.05, 0.3), PropertyRgb(m, air));
        QCOMPARE(Pixel(0.23, 0.23, -0.05, -0.05, 0.3), QRgb(0));

        // A hidden air property leaves only the material; "Show in mesh view" off, nothing.
        m.m_properties[static_cast<size_t>(air)].m_visible = 0;
        Begin(-0.05, -0.05, 0.3);
        block.DrawBlockMesh(m, options);
        QCOMPARE(Pixel(0.15, 0.15, -0.05, -0.05, 0.3), QRgb(0));
        QCOMPARE(Pixel(0.05, 0.05, -0.05, -0.05, 0.3), PropertyRgb(m, material));
        block.m_showInMeshView = 0;
        Begin(-0.05, -0.05, 0.3);
        block.DrawBlockMesh(m, options);
        QCOMPARE(Pixel(0.05, 0.05, -0.05, -0.05, 0.3), QRgb(0));
    }

    void expansionCapsFollowVisibleRowsAndSkipBadCopySurfaces() {
        // A 2D mesh of one quadrilateral (base material 1) and one 6-node triangle beside it.
        mesh::CMeshData m;
        m.FindOrAddProperty(1, 2);
        const int layerMaterial = m.FindOrAddProperty(3, 3);
        const float xy[][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}, {1.5f, 0}, {1.5f, 0.5f}, {1, 0.5f}};
        for (const auto& p : xy) {
            mesh::CMeshNode n;
            n.m_x = p[0];
            n.m_y = p[1];
            m.m_pNodes.push_back(n);
        }
        mesh::CMeshElement quad;
        quad.m_type = 204;
        quad.AllocateNodeList();
        for (int k = 0; k < 4; ++k)
            quad.m_pNodeList.data()[k] = k;
        quad.m_propertyIndex = 0;
        quad.m_propertyId = 1;
        m.m_pSurfaces.push_back(quad);
        mesh::CMeshElement tri6;
        tri6.m_type = 206;
        tri6.AllocateNodeList();
        // Corners first, (1, 0), (2, 0) and (1, 1), then the nodes in the middle of the sides.
        const int tri[6] = {1, 4, 2, 5, 6, 7};
        for (int k = 0; k < 6; ++k)
            tri6.m_pNodeList.data()[k] = tri[k];
        tri6.m_propertyIndex = 0;
        tri6.m_propertyId = 1;
        m.m_pSurfaces.push_back(tri6);

        expansion::CExpansion e;
        e.m_baseMaterialIds = {1};
        e.m_zDivisions = {{0, 1, 2, 1.0}};
        expansion::CExpansionLayer row;
        row.m_layerCount = 2;
        // This is an index into m_properties, as FindOrAddProperty returns it, not the property id
        // 3.
        row.m_materialIndex[0] = layerMaterial;
        e.m_layers = {row};
        e.m_copySurfaces = {{1, 3, 0, -1}, {1, 3, 9, 1}}; // no layer plane: skipped
        const CViewOptions options = Options();

        Begin(-0.5, -0.5, 3);
        e.DrawExpansionPreview(m, options, false);
        QCOMPARE(Pixel(0.5, 0.5, -0.5, -0.5, 3), PropertyRgb(m, layerMaterial));
        // The point lies inside the corner triangle, as 1.6 + 0.2 is below 2, but outside the one
        // formed by the mid-side nodes, which ends at x = 1.5.
        QCOMPARE(Pixel(1.6, 0.2, -0.5, -0.5, 3), PropertyRgb(m, layerMaterial)); // the triangle by its corners

        e.m_layers[0].m_visible = 0;
        Begin(-0.5, -0.5, 3);
        e.DrawExpansionPreview(m, options, false);
        QCOMPARE(Pixel(0.5, 0.5, -0.5, -0.5, 3), QRgb(0));

        e.m_layers[0].m_visible = 1;
        Begin(-0.5, -0.5, 3);
        e.DrawExpansionPreview(m, options, true); // results are shown instead
        QCOMPARE(Pixel(0.5, 0.5, -0.5, -0.5, 3), QRgb(0));
    }

    // The framebuffer object frees its GL names, so it has to go while the context is still
    // current.
    void cleanupTestCase() {
        m_fbo.reset();
        m_context.doneCurrent();
    }
};

QTEST_MAIN(PreviewDrawTest)
#include "PreviewDrawTest.moc"
