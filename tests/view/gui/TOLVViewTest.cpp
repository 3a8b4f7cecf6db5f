// The 3D view drawn by Mesa's software renderer: pixels of the frame buffer.

#include "../ViewFixtures.h"

#include "app/CommandIds.h"
#include "app/MeshFileNames.h"
#include "app/TOLVDoc.h"
#include "mesh/MeshLoadFrame.h"
#include "platform/RecordingPlatform.h"
#include "results/PostOutput.h"
#include "sources/CoilFieldSource.h"
#include "view/ViewOptions.h"
#include "view/gui/ColorMapDlg.h"
#include "view/gui/TOLVView.h"
#include "view/gui/ViewOptionsDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QRegularExpression>
#include <QtTest>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <memory>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(std::function<void(CTOLVView&)>)
Q_DECLARE_METATYPE(std::function<bool(CTOLVView&)>)

class TOLVViewTest : public QObject {
    Q_OBJECT

private:
    struct Scene {
        mesh::CMeshData mesh = viewtest::TwoQuads();
        postProcessor::CPostData post;
        CViewOptions options;
        int colourMap = 1;
    };

    // Not command ids: wheel turns sent as events in the table of view commands.
    static constexpr int kWheelAway = -1, kWheelToward = -2;

    static void Plain(CViewOptions& o) {
        o.m_showEdges = 0;
        o.m_showNodes = 0;
        o.m_showAxes = 0;
        o.m_showColourScale = 0;
        o.m_transparency = 1.f;
    }

    static QImage Frame(CTOLVView& view) {
        view.update();
        QImage image = view.grabFramebuffer();
        return image.convertToFormat(QImage::Format_RGB32);
    }

    static QPoint At(CTOLVView& view, double x, double y, double z) {
        const auto p = view.Project({x, y, z}, view.SceneWidth(), view.height(), view.Options().m_perspective != 0);
        return {static_cast<int>(std::floor(p[0])), static_cast<int>(std::floor(p[1]))};
    }

    static bool Near(QRgb pixel, int r, int g, int b, int tolerance = 3) {
        return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
               std::abs(qBlue(pixel) - b) <= tolerance;
    }

    static QString Describe(QRgb p) { return QString("(%1, %2, %3)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p)); }

    // The texts a frame puts over the scene (title, legend labels, axis names), as drawn.
    struct TextRecordingView : CTOLVView {
        using CTOLVView::CTOLVView;
        void DrawBitmapText(const char* text) override {
            texts.emplace_back(text);
            CTOLVView::DrawBitmapText(text);
        }
        std::vector<std::string> texts;
    };

    template <class View = CTOLVView>
    static std::unique_ptr<View> Show(Scene& s) {
        auto view = std::make_unique<View>(nullptr);
        view->SetScene({&s.mesh, &s.post, &s.options, &s.colourMap});
        view->resize(400, 300);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        view->FitView();
        return view;
    }


    // The scene's mesh with its outlines over the faces, nothing else.
    static std::unique_ptr<CTOLVView> ShowWithOutlines(Scene& s) {
        s.mesh.PrepareNormals();
        s.mesh.ComputeBoundingBox();
        Plain(s.options);
        s.options.m_showEdges = 1;
        return Show(s);
    }

    // The sides of the mesh's faces that lie on its bounding box and turn to the eye, as window
    // points (y downwards): what a user sees of a box-shaped mesh.
    static std::vector<std::array<double, 4>> VisibleEdges(CTOLVView& view, const mesh::CMeshData& m) {
        const double lo[3] = {m.m_minX, m.m_minY, m.m_minZ}, hi[3] = {m.m_maxX, m.m_maxY, m.m_maxZ};
        const double centre[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
        std::set<std::pair<int, int>> seen;
        std::vector<std::array<double, 4>> edges;
        for (int i = 0; i < m.m_freeSurfaceCount; ++i) {
            const mesh::CMeshElement& e = m.m_pFreeSurfaces[i];
            std::vector<int> corners;
            for (int k : mesh::CornerPositions(e.m_type)) corners.push_back(e.m_pNodeList[k]);
            auto at = [&](int c) {
                const mesh::CMeshNode& n = m.m_pNodes[corners[c]];
                return std::array<double, 3>{n.m_x, n.m_y, n.m_z};
            };
            // On a side of the box: one coordinate at its bound for every corner.
            int plane = -1;
            for (int axis = 0; axis < 3 && plane < 0; ++axis)
                for (const double bound : {lo[axis], hi[axis]}) {
                    bool all = true;
                    for (size_t c = 0; c < corners.size(); ++c) all &= std::abs(at(c)[axis] - bound) < 1e-6;
                    if (all) plane = axis;
                }
            if (plane < 0)
                continue;
            // Turned to the eye: its outward corners run clockwise on the screen (y down).
            const double outward = at(0)[plane] > centre[plane] ? 1 : -1;
            const auto p0 = view.Project(at(0), view.SceneWidth(), view.height(), false);
            const auto p1 = view.Project(at(1), view.SceneWidth(), view.height(), false);
            const auto p2 = view.Project(at(2), view.SceneWidth(), view.height(), false);
            const auto a = at(0), b = at(1), c = at(2);
            const double normal = ((b[(plane + 1) % 3] - a[(plane + 1) % 3]) * (c[(plane + 2) % 3] - a[(plane + 2) % 3]) -
                                   (b[(plane + 2) % 3] - a[(plane + 2) % 3]) * (c[(plane + 1) % 3] - a[(plane + 1) % 3]));
            const double screen = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p1[1] - p0[1]) * (p2[0] - p0[0]);
            if (!((normal * outward > 0 ? screen : -screen) < -1.0))
                continue;
            for (size_t k = 0; k < corners.size(); ++k) {
                const int u = corners[k], v = corners[(k + 1) % corners.size()];
                if (!seen.insert({std::min(u, v), std::max(u, v)}).second)
                    continue;
                const auto pu = view.Project(at(k), view.SceneWidth(), view.height(), false);
                const auto pv = view.Project(at((k + 1) % corners.size()), view.SceneWidth(), view.height(), false);
                edges.push_back({pu[0], pu[1], pv[0], pv[1]});
            }
        }
        return edges;
    }

    // The pixels a one-pixel line from (x0, y0) to (x1, y1) takes: along its major axis the one
    // whose centre is nearest the line; both where two are nearly as near. Columns (or rows)
    // within `trim` of an end are left out.
    template <class Fn>
    static void LinePixels(const std::array<double, 4>& e, double trim, Fn&& fn) {
        const bool xMajor = std::abs(e[2] - e[0]) >= std::abs(e[3] - e[1]);
        const int major = xMajor ? 0 : 1, minor = 1 - major;
        const double a = std::min(e[major], e[major + 2]) + trim, b = std::max(e[major], e[major + 2]) - trim;
        for (double c = std::ceil(a - 0.5) + 0.5; c <= b; c += 1.0) {
            const double t = (c - e[major]) / (e[major + 2] - e[major]);
            const double m = e[minor] + t * (e[minor + 2] - e[minor]);
            const double frac = m - std::floor(m);
            std::vector<int> rows = {static_cast<int>(std::floor(m))};
            if (frac < 1.0 / 64) rows.push_back(rows[0] - 1);
            if (frac > 1 - 1.0 / 64) rows.push_back(rows[0] + 1);
            const int column = static_cast<int>(std::floor(c));
            fn(rows, [&](int row) { return xMajor ? QPoint(column, row) : QPoint(row, column); });
        }
    }

    static void CheckEdges(CTOLVView& view, const mesh::CMeshData& m, const QString& where) {
        const QImage image = Frame(view);
        std::set<QRgb> outlines;
        for (const auto& p : m.m_properties) {
            const mesh::COLORREF c = 0xFFFFFFu - (p.m_colour & 0xFFFFFFu);
            outlines.insert(qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)));
        }
        auto isOutline = [&](QPoint p) { return image.rect().contains(p) && outlines.count((image.pixel(p) & 0xFFFFFFu) | 0xFF000000u); };
        const std::vector<std::array<double, 4>> edges = VisibleEdges(view, m);
        QVERIFY2(edges.size() >= 12, qPrintable(where));
        // No edge missing: every pixel of every edge in view, away from its ends.
        int checked = 0;
        for (const auto& e : edges)
            LinePixels(e, 1.5, [&](const std::vector<int>& rows, auto pixel) {
                if (!image.rect().contains(pixel(rows[0])))
                    return;
                ++checked;
                if (std::none_of(rows.begin(), rows.end(), [&](int r) { return isOutline(pixel(r)); })) {
                    const QPoint p = pixel(rows[0]);
                    QFAIL(qPrintable(QString("%1: no edge at (%2, %3) on (%4, %5)-(%6, %7)")
                                         .arg(where).arg(p.x()).arg(p.y()).arg(e[0]).arg(e[1]).arg(e[2]).arg(e[3])));
                }
            });
        QVERIFY2(checked > 500, qPrintable(where));
        // None extra: an outline pixel lies on an edge in view, or next to one of its ends.
        std::set<std::pair<int, int>> allowed;
        for (const auto& e : edges) {
            LinePixels(e, -1.0, [&](const std::vector<int>& rows, auto pixel) {
                for (int r : rows) allowed.insert({pixel(r).x(), pixel(r).y()});
            });
            for (int end = 0; end < 4; end += 2)
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        allowed.insert({static_cast<int>(std::floor(e[end])) + dx, static_cast<int>(std::floor(e[end + 1])) + dy});
        }
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (isOutline({x, y}) && !allowed.count({x, y}))
                    QFAIL(qPrintable(QString("%1: an outline pixel off every edge at (%2, %3)").arg(where).arg(x).arg(y)));
    }

private slots:
    // Element outlines over filled faces: on the sides of the elements, never on the diagonal
    // that splits a quadrilateral into triangles, with the faces' colour inside.
    void outlinesFollowTheElementSides() {
        Scene s;
        // A hexahedron over x 0..1 and a tetrahedron over x 2..3, seen from above (+z).
        std::vector<std::array<float, 3>> points = meshtest::GridPoints(1, 1, 1);
        for (const auto& p : std::vector<std::array<float, 3>>{{2, 0, 0}, {3, 0, 0}, {2, 1, 0}, {2, 0, 1}})
            points.push_back(p);
        const auto c = meshtest::CubeCorners(1, 1, 0, 0, 0);
        s.mesh = meshtest::Build(points, {{308, 1, {c.begin(), c.end()}}, {304, 2, {8, 9, 10, 11}}});
        QCOMPARE(s.mesh.ExtractFreeSurfaces(), 1);
        auto view = ShowWithOutlines(s);
        QVERIFY(view);
        QImage image = Frame(*view);
        // Every side of the faces is a line: 4 + 4 + 4 sides of the hexahedron (top, bottom,
        // uprights) and 6 of the tetrahedron.
        QCOMPARE(view->MeshDraw().LineCount(), 18);
        const QRgb face1 = qRgb(255, 128, 128), face2 = qRgb(255, 255, 128);
        const QRgb outline1 = qRgb(0, 127, 127), outline2 = qRgb(0, 0, 127);
        // Along each side of the hexahedron's top and of the tetrahedron's slanted face: the
        // outline colour within a pixel of the side; inside: the face colour.
        auto onSide = [&](const QImage& im, std::array<double, 3> a, std::array<double, 3> b, QRgb colour) {
            for (double t = 0.1; t < 0.95; t += 0.1) {
                const QPoint p = At(*view, a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2]));
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx)
                        found = im.pixel(p + QPoint(dx, dy)) == colour;
                if (!found)
                    return false;
            }
            return true;
        };
        const std::array<std::array<double, 3>, 4> top = {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}};
        for (int k = 0; k < 4; ++k)
            QVERIFY2(onSide(image, top[k], top[(k + 1) % 4], outline1), qPrintable(QString::number(k)));
        QVERIFY(onSide(image, {2, 0, 1}, {3, 0, 0}, outline2));
        QVERIFY(onSide(image, {3, 0, 0}, {2, 1, 0}, outline2));
        for (double t = 0.15; t < 0.9; t += 0.05) {
            // Both diagonals of the top: one of them splits it into triangles.
            QCOMPARE(image.pixel(At(*view, t, t, 1)), face1);
            QCOMPARE(image.pixel(At(*view, t, 1 - t, 1)), face1);
        }
        QCOMPARE(image.pixel(At(*view, 2.25, 0.25, 0.5)), face2);
    }

    // Every element edge a user sees shows at every size and zoom, where a one-pixel line puts
    // it, and nothing else takes an outline colour: the example's block of hexahedra and a box
    // of tetrahedra written by Gmsh, seen from the front, turned, zoomed in and out, in views of
    // even and odd sizes (an odd size puts the block's middle edge on a pixel boundary).
    void everyEdgeShowsAtEverySizeAndZoom() {
        const std::filesystem::path fixtures(TOLV_FIXTURES);
        const std::pair<std::filesystem::path, int> meshes[] = {
            {fixtures.parent_path().parent_path() / "examples" / "coil_in_air" / "pre_geom", MESH_FORMAT_NUBRA},
            {fixtures / "mesh" / "gmsh" / "tet1.unv", MESH_FORMAT_IDEAS}};
        const QSize sizes[] = {{401, 301}, {640, 480}, {1153, 853}};
        for (const auto& [path, format] : meshes) {
            Scene s;
            s.mesh = mesh::CMeshData();
            QCOMPARE(parsers::LoadMeshFile(s.mesh, format, path.string(), nullptr, true), 1);
            auto view = ShowWithOutlines(s);
            QVERIFY(view);
            for (const QSize& size : sizes) {
                view->resize(size);
                QTest::qWait(20);
                view->FitView();
                // Fitted; zoomed in by the command and out by the wheel; turned about two axes.
                const std::function<void()> steps[] = {
                    [] {}, [&] { view->OnZoomIn(); }, [&] { view->OnZoomOut(); view->Wheel(1); view->Wheel(1); },
                    [&] { view->OnRotateX(); view->OnRotateX(); view->OnRotateY(); view->OnRotateY(); view->OnRotateY(); }};
                int step = 0;
                for (const auto& change : steps) {
                    change();
                    const QString where = QString("%1 at %2x%3, view %4")
                                              .arg(QString::fromStdString(path.filename().string()))
                                              .arg(size.width()).arg(size.height()).arg(step++);
                    CheckEdges(*view, s.mesh, where);
                    if (QTest::currentTestFailed())
                        return;
                }
            }
        }
    }

    void backgroundAndPropertyColours() {
        Scene s;
        Plain(s.options);
        auto view = Show(s);
        QVERIFY(view);
        QVERIFY(!view->GLFailed());
        QImage image = Frame(*view);
        QVERIFY(Near(image.pixel(2, 2), 255, 255, 255));
        // Left quad: the first property colour 0x8080FF; right quad: 0x80FFFF.
        QRgb left = image.pixel(At(*view, 0.5, 0.5, 0));
        QVERIFY2(Near(left, 255, 128, 128), qPrintable(Describe(left)));
        QRgb right = image.pixel(At(*view, 1.5, 0.5, 0));
        QVERIFY2(Near(right, 255, 255, 128), qPrintable(Describe(right)));
        // The background changes in the same frame.
        s.options.m_whiteBackground = 0;
        image = Frame(*view);
        QVERIFY(Near(image.pixel(2, 2), 0, 0, 0));
        // A hidden domain is not drawn.
        s.mesh.m_properties[1].m_visible = 0;
        image = Frame(*view);
        right = image.pixel(At(*view, 1.5, 0.5, 0));
        QVERIFY2(Near(right, 0, 0, 0), qPrintable(Describe(right)));
    }

    void renderModes() {
        Scene s;
        Plain(s.options);
        auto view = Show(s);
        QVERIFY(view);
        // Transparent: half the colour plus half the white background.
        s.options.m_renderMode = RenderModeTransparent;
        s.options.m_transparency = 0.5f;
        QImage image = Frame(*view);
        QRgb left = image.pixel(At(*view, 0.5, 0.5, 0));
        QVERIFY2(Near(left, 255, 192, 192), qPrintable(Describe(left)));
        // Wireframe: the faces' insides show the background.
        s.options.m_renderMode = RenderModeWireframe;
        s.options.m_transparency = 1.f;
        image = Frame(*view);
        left = image.pixel(At(*view, 0.3, 0.6, 0));
        QVERIFY2(Near(left, 255, 255, 255), qPrintable(Describe(left)));
        // Nothing to draw without a ready mesh: only the clear colour.
        s.options.m_renderMode = RenderModeRender;
        s.mesh.m_ready = 0;
        image = Frame(*view);
        QVERIFY(Near(image.pixel(At(*view, 0.5, 0.5, 0)), 255, 255, 255));
    }

    void fitShowsTheWholeModelAndCommandsMoveIt() {
        Scene s;
        Plain(s.options);
        auto view = Show(s);
        QVERIFY(view);
        QImage image = Frame(*view);
        // Just inside each corner of the model: a face.
        for (auto [x, y] : {std::pair{0.02, 0.02}, {1.98, 0.02}, {1.98, 0.98}, {0.02, 0.98}}) {
            const QPoint p = At(*view, x, y, 0);
            QVERIFY(image.rect().contains(p));
            QVERIFY2(!Near(image.pixel(p), 255, 255, 255), qPrintable(Describe(image.pixel(p))));
        }
        // Pan right by a quarter of the scale: the left quad's centre moves by an eighth of the height.
        const QPoint before = At(*view, 0.5, 0.5, 0);
        view->OnPanRight();
        const QPoint after = At(*view, 0.5, 0.5, 0);
        QVERIFY(std::abs(after.x() - before.x() - view->height() / 8) <= 1);
        image = Frame(*view);
        QVERIFY(Near(image.pixel(after), 255, 128, 128));
        view->OnResetView();
        QCOMPARE(At(*view, 0.5, 0.5, 0), before);

        // Each projection command looks along the axis its plane leaves out: points apart along
        // that axis meet on the screen, points apart along the other two do not.
        const struct {
            int command;
            int axis;
        } projections[] = {{ID_PROJECTION_XY, 2}, {ID_PROJECTION_YZ, 0}, {ID_PROJECTION_ZX, 1}};
        for (const auto& p : projections) {
            QVERIFY(view->RunCommand(p.command));
            for (int axis = 0; axis < 3; ++axis) {
                double apart[3] = {0, 0, 0};
                apart[axis] = 1;
                const bool meet = At(*view, 0, 0, 0) == At(*view, apart[0], apart[1], apart[2]);
                QVERIFY2(meet == (axis == p.axis), qPrintable(QString("looking along axis %1, axis %2").arg(p.axis).arg(axis)));
            }
        }
    }

    // The view's commands as the menus and toolbars run them, from the fitted X-Y view: how the
    // model's centre moves on the screen (in eighths of the height), how much bigger the model
    // shows, and which axis keeps its direction on the screen while the others turn about it.
    void viewCommandsMoveTheModelAsNamed_data() {
        QTest::addColumn<std::vector<int>>("commands");
        QTest::addColumn<QPointF>("shift");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("turnsAbout"); // -1: no turn
        const QPointF still(0, 0);
        QTest::newRow("zoom in") << std::vector<int>{ID_ZOOM_IN} << still << 1.25 << -1;
        QTest::newRow("zoom out") << std::vector<int>{ID_ZOOM_OUT} << still << 0.8 << -1;
        QTest::newRow("pan left") << std::vector<int>{ID_PAN_LEFT} << QPointF(-1, 0) << 1.0 << -1;
        QTest::newRow("pan right") << std::vector<int>{ID_PAN_RIGHT} << QPointF(1, 0) << 1.0 << -1;
        QTest::newRow("pan up") << std::vector<int>{ID_PAN_UP} << QPointF(0, -1) << 1.0 << -1;
        QTest::newRow("pan down") << std::vector<int>{ID_PAN_DOWN} << QPointF(0, 1) << 1.0 << -1;
        QTest::newRow("rotate x") << std::vector<int>{ID_ROTATE_X} << still << 1.0 << 0;
        QTest::newRow("rotate y") << std::vector<int>{ID_ROTATE_Y} << still << 1.0 << 1;
        QTest::newRow("rotate z") << std::vector<int>{ID_ROTATE_Z} << still << 1.0 << 2;
        QTest::newRow("rotate x button") << std::vector<int>{ID_ROTATE_X_BACK} << still << 1.0 << 0;
        QTest::newRow("rotate y button") << std::vector<int>{ID_ROTATE_Y_BACK} << still << 1.0 << 1;
        QTest::newRow("rotate z button") << std::vector<int>{ID_ROTATE_Z_BACK} << still << 1.0 << 2;
        QTest::newRow("switched rotation turns back")
            << std::vector<int>{ID_ROTATE_Y, ID_SWITCH_ROTATION, ID_ROTATE_Y} << still << 1.0 << -1;
        QTest::newRow("switched back rotation turns back")
            << std::vector<int>{ID_ROTATE_Z, ID_SWITCH_ROTATION_BACK, ID_ROTATE_Z_BACK} << still << 1.0 << -1;
        QTest::newRow("reset") << std::vector<int>{ID_PAN_UP, ID_ZOOM_OUT, ID_ROTATE_X, ID_RESET_VIEW} << still << 1.0 << -1;
        QTest::newRow("projection keeps the pan") << std::vector<int>{ID_PAN_RIGHT, ID_ZOOM_IN, ID_PROJECTION_XY}
                                                  << QPointF(1, 0) << 1.0 << -1;
        // The mouse wheel as the view receives it: turned away from the user shows the model smaller.
        QTest::newRow("wheel away") << std::vector<int>{kWheelAway} << still << 1 / 1.05 << -1;
        QTest::newRow("wheel toward") << std::vector<int>{kWheelToward, kWheelToward} << still << 1.05 * 1.05 << -1;
    }

    void viewCommandsMoveTheModelAsNamed() {
        QFETCH(std::vector<int>, commands);
        QFETCH(QPointF, shift);
        QFETCH(double, zoom);
        QFETCH(int, turnsAbout);
        Scene s;
        Plain(s.options);
        s.options.m_perspective = 0;
        auto view = Show(s);
        QVERIFY(view);
        using Point = std::array<double, 3>;
        const Point centre{view->m_centre[0], view->m_centre[1], view->m_centre[2]};
        // The centre's window position and, per axis, where a unit step along it shows from there.
        auto screen = [&] {
            std::array<std::array<double, 2>, 4> at{};
            at[0] = view->Project(centre, view->SceneWidth(), view->height(), false);
            for (int axis = 0; axis < 3; ++axis) {
                Point p = centre;
                p[axis] += 1;
                const auto q = view->Project(p, view->SceneWidth(), view->height(), false);
                at[axis + 1] = {q[0] - at[0][0], q[1] - at[0][1]};
            }
            return at;
        };
        const auto before = screen();
        for (int id : commands) {
            if (id == kWheelAway || id == kWheelToward) {
                const QPointF at(view->width() / 2.0, view->height() / 2.0);
                QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, id == kWheelAway ? 120 : -120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(view.get(), &wheel);
            } else {
                QVERIFY(view->RunCommand(id));
            }
        }
        const auto after = screen();
        const double eighth = view->height() / 8.0, eps = 1e-3;
        // Where the turns pivot is the view's own business: only the directions are checked then.
        QVERIFY2(turnsAbout >= 0 || std::abs(after[0][0] - before[0][0] - shift.x() * eighth) < eps &&
                     std::abs(after[0][1] - before[0][1] - shift.y() * eighth) < eps,
                 qPrintable(QString("centre (%1, %2) -> (%3, %4)")
                                .arg(before[0][0]).arg(before[0][1]).arg(after[0][0]).arg(after[0][1])));
        for (int axis = 0; axis < 3; ++axis) {
            const auto& b = before[axis + 1];
            const auto& a = after[axis + 1];
            const bool kept = std::abs(a[0] - zoom * b[0]) < eps && std::abs(a[1] - zoom * b[1]) < eps;
            const bool turned = turnsAbout >= 0 && axis != turnsAbout;
            QVERIFY2(kept != turned, qPrintable(QString("axis %1: (%2, %3) -> (%4, %5)")
                                                    .arg(axis).arg(b[0]).arg(b[1]).arg(a[0]).arg(a[1])));
        }
    }

    // The title over a result names the step shown (the first of the chosen range) and the
    // components drawn.
    void resultTitleNamesTheShownStepAndComponents_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("title"); // empty: none
        QTest::newRow("contour") << int(ResultStyleContour) << 1 << 2 << "Step 2 < J >";
        QTest::newRow("contour, last step") << int(ResultStyleContour) << 2 << 2 << "Step 3 < J >";
        QTest::newRow("contour, first step") << int(ResultStyleContour) << 0 << 2 << "Step 1 < J >";
        QTest::newRow("vectors") << int(ResultStyleVectors) << 1 << 0 << "Step 2 < Bx > <By> <J>";
        QTest::newRow("no result style") << int(ResultStyleNone) << 1 << 2 << "";
        QTest::newRow("step outside the list") << int(ResultStyleContour) << 3 << 3 << "";
    }

    void resultTitleNamesTheShownStepAndComponents() {
        QFETCH(int, style);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, title);
        Scene s;
        Plain(s.options);
        s.post = viewtest::OneStep();
        s.post.AddStep({"Step 2", 2, 1.0});
        s.post.AddStep({"Step 3", 3, 2.0});
        const int j = viewtest::AddValues(s.post, 1, 1, "J", {0.25f, 0.75f});
        s.post.m_contourComponent = j;
        s.post.m_vectorComponentX = viewtest::AddValues(s.post, 1, 2, "Bx", {0.5f, 0.5f});
        s.post.m_vectorComponentY = viewtest::AddValues(s.post, 1, 3, "By", {0.5f, 0.5f});
        s.post.m_vectorComponentZ = j;
        s.post.m_firstStep = first;
        s.post.m_lastStep = last;
        s.options.m_resultStyle = style;
        auto view = Show<TextRecordingView>(s);
        QVERIFY(view);
        view->texts.clear();
        Frame(*view);
        std::vector<std::string> titles;
        for (const std::string& text : view->texts)
            if (text.find(" <") != std::string::npos)
                titles.push_back(text);
        QCOMPARE(titles, title.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{title.toStdString()});
    }

    void contourBandsShowTheirColour() {
        Scene s;
        Plain(s.options);
        s.post = viewtest::OneStep();
        s.post.m_contourComponent = viewtest::AddValues(s.post, 1, 1, "J", {0.25f, 0.75f});
        s.post.m_userRange = 1;
        s.post.m_rangeMin = 0.f;
        s.post.m_rangeMax = 1.f;
        s.options.m_resultStyle = ResultStyleContour;
        s.options.m_showColourScale = 1;
        auto view = Show(s);
        QVERIFY(view);
        QImage image = Frame(*view);
        // Map 1 at 0.25: (0, 0.25, 1); at 0.75: (0.75, 1, 0).
        QRgb left = image.pixel(At(*view, 0.5, 0.5, 0));
        QVERIFY2(Near(left, 0, 64, 255), qPrintable(Describe(left)));
        QRgb right = image.pixel(At(*view, 1.5, 0.5, 0));
        QVERIFY2(Near(right, 191, 255, 0), qPrintable(Describe(right)));
        // Another map refreshes the colours: map 3 at 0.75 is grey 0.9 x 0.75.
        s.colourMap = 3;
        image = Frame(*view);
        right = image.pixel(At(*view, 1.5, 0.5, 0));
        QVERIFY2(Near(right, 172, 172, 172), qPrintable(Describe(right)));
        // An empty range shows one colour, not garbage.
        s.colourMap = 1;
        s.post.m_rangeMax = 0.f;
        image = Frame(*view);
        left = image.pixel(At(*view, 0.5, 0.5, 0));
        QVERIFY2(Near(left, 0, 0, 64), qPrintable(Describe(left)));
    }

    void legendLabelsStayClearOfTheModel_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(640, 400);
        QTest::newRow("narrow") << QSize(260, 480);
        QTest::newRow("short") << QSize(700, 200);
    }

    // The model zoomed over the whole view: the legend keeps a strip of its own at the right, in
    // which only the background, the labels' white text and the bar show; each label stands
    // apart from the next, however short the view.
    void legendLabelsStayClearOfTheModel() {
        QFETCH(QSize, size);
        Scene s;
        Plain(s.options);
        s.post = viewtest::OneStep();
        s.post.m_contourComponent = viewtest::AddValues(s.post, 1, 1, "J", {0.25f, 0.75f});
        s.post.m_userRange = 1;
        s.post.m_rangeMin = -1.5f;
        s.post.m_rangeMax = 1.f;
        s.options.m_resultStyle = ResultStyleContour;
        s.options.m_showColourScale = 1;
        auto view = Show<TextRecordingView>(s);
        QVERIFY(view);
        view->resize(size);
        QCoreApplication::processEvents();
        view->FitView();
        for (int i = 0; i < 40; ++i)
            view->OnZoomIn();
        view->texts.clear();
        const QImage image = Frame(*view);
        // The labels, drawn from the bottom band up, run from the range's minimum to its maximum.
        std::vector<double> labels;
        for (const std::string& text : view->texts) {
            bool number = false;
            const double v = QString::fromStdString(text).toDouble(&number);
            if (number)
                labels.push_back(v);
        }
        QVERIFY(!labels.empty());
        QCOMPARE(labels.front(), -1.5);
        for (std::size_t i = 1; i < labels.size(); ++i)
            QVERIFY2(labels[i] > labels[i - 1] || (labels[i - 1] == 1.0 && labels[i] == -1.5),
                     qPrintable(QString("%1 after %2").arg(labels[i]).arg(labels[i - 1])));
        QCOMPARE(labels.back(), 1.0);
        const CTOLVView::LegendLayout legend = view->ColourLegendLayout();
        QVERIFY(legend.shown);
        const int scene = view->SceneWidth();
        QVERIFY2(scene > 16 && scene < view->width(), qPrintable(QString::number(scene)));
        // The model reaches the strip's edge, and no further.
        auto grey = [](QRgb p) { return std::abs(qRed(p) - qGreen(p)) <= 8 && std::abs(qGreen(p) - qBlue(p)) <= 8; };
        QVERIFY2(!grey(image.pixel(scene - 2, image.height() / 2)), qPrintable(Describe(image.pixel(scene - 2, image.height() / 2))));
        const int barLeft = static_cast<int>(std::floor(legend.barLeft));
        QVERIFY(barLeft > scene);
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = scene; x < barLeft; ++x)
                coloured += grey(image.pixel(x, y)) ? 0 : 1;
        QCOMPARE(coloured, 0);
        // The labels: as many bands of text rows as labels drawn, each apart from the next.
        const int background = qGray(image.pixel(image.width() - 1, 0));
        int bands = 0;
        bool inText = false;
        for (int y = 0; y < image.height(); ++y) {
            bool text = false;
            for (int x = scene; x < barLeft && !text; ++x)
                text = std::abs(qGray(image.pixel(x, y)) - background) > 64;
            bands += text && !inText ? 1 : 0;
            inText = text;
        }
        QCOMPARE(bands, 20 / legend.labelStep + 1);
        QVERIFY(bands >= 2);
    }

    void copyViewTakesTheFrameBuffer() {
        platform::RecordingPlatform recording;
        Scene s;
        Plain(s.options);
        auto view = Show(s);
        QVERIFY(view);
        view->OnCopyViewAsBitmap();
        QVERIFY(recording.clipboard.count("image/png"));
        const auto& bytes = recording.clipboard["image/png"];
        QImage copy;
        QVERIFY(copy.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG"));
        QCOMPARE(copy.size(), view->grabFramebuffer().size());
        QVERIFY(Near(copy.pixel(At(*view, 0.5, 0.5, 0)), 255, 128, 128));
    }

    void solverMessagesArriveAsQueuedCalls() {
        Scene s;
        auto view = Show(s);
        QVERIFY(view);
        view->OnZoomIn();
        const double zoomed = view->m_scale;
        QVERIFY(QMetaObject::invokeMethod(view.get(), "OnSolverFinished", Qt::QueuedConnection));
        QCOMPARE(view->m_scale, zoomed); // not yet: the call is queued
        QCoreApplication::processEvents();
        QCOMPARE(view->m_scale, view->m_initialScale);
        QVERIFY(QMetaObject::invokeMethod(view.get(), "OnSolverStarted", Qt::QueuedConnection));
        view->m_editMode = 1;
        QVERIFY(QMetaObject::invokeMethod(view.get(), "OnEndEditMode", Qt::QueuedConnection));
        QCoreApplication::processEvents();
        QCOMPARE(view->m_editMode, 0);
    }

    void mouseDragRotatesAndReportsThePosition() {
        Scene s;
        auto view = Show(s);
        QVERIFY(view);
        QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(view.get(), QPoint(136, 100));
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(136, 100));
        QCOMPARE(view->m_dragAngleY, 10.0);
        QVERIFY(view->StatusText().startsWith("Pos:["));
        QVERIFY(view->StatusText().endsWith("Val: {0 0 0}"));
    }

    // The pointer over a point of the fitted X-Y view: the status bar gives that point's X and
    // Y, each in its place, to within a pixel.
    void statusBarGivesThePointersPosition_data() {
        QTest::addColumn<QPointF>("model");
        QTest::newRow("left, low") << QPointF(0.25, 0.75);
        QTest::newRow("right, high") << QPointF(1.75, 0.125);
        QTest::newRow("middle") << QPointF(1.0, 0.5);
    }
    void statusBarGivesThePointersPosition() {
        QFETCH(QPointF, model);
        Scene s;
        s.options.m_perspective = 0;
        auto view = Show(s);
        QVERIFY(view);
        const QPoint at = At(*view, model.x(), model.y(), 0);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &move);
        const QRegularExpressionMatch m =
            QRegularExpression(R"(^Pos:\[(\S+) : (\S+)\] Val: \{0 0 0\}$)").match(view->StatusText());
        QVERIFY2(m.hasMatch(), qPrintable(view->StatusText()));
        const double pixel = 3 * view->m_scale / (2.0 * view->height()); // three pixels
        QVERIFY2(std::abs(m.captured(1).toDouble() - model.x()) < pixel &&
                     std::abs(m.captured(2).toDouble() - model.y()) < pixel,
                 qPrintable(view->StatusText()));
    }

    // What a running modeller edit mode holds back in the view; the same without one goes ahead.
    void anEditModeHoldsBackTheViewsOwnCommands_data() {
        using Act = std::function<void(CTOLVView&)>;
        using Done = std::function<bool(CTOLVView&)>;
        QTest::addColumn<Act>("act");
        QTest::addColumn<Done>("done");
        QTest::newRow("view options") << Act([](CTOLVView& v) { v.RunCommand(ID_VIEW_OPTIONS); })
                                      << Done([](CTOLVView& v) {
                                             auto* dlg = v.findChild<CViewOptionsDlg*>();
                                             return dlg && dlg->isVisible();
                                         });
        QTest::newRow("drag turns the model") << Act([](CTOLVView& v) {
            QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(100, 100));
            QTest::mouseMove(&v, QPoint(136, 100));
            QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(136, 100));
        }) << Done([](CTOLVView& v) { return v.m_dragAngleY != 0; });
    }
    void anEditModeHoldsBackTheViewsOwnCommands() {
        using Act = std::function<void(CTOLVView&)>;
        using Done = std::function<bool(CTOLVView&)>;
        QFETCH(Act, act);
        QFETCH(Done, done);
        for (int mode : {0, 1}) {
            Scene s;
            auto view = Show(s);
            QVERIFY(view);
            view->m_editMode = mode;
            act(*view);
            QCOMPARE(done(*view), mode == 0);
        }
    }

    void viewOptionsRoundTripThroughTheDialog() {
        platform::RecordingPlatform recording;
        Scene s;
        s.options.m_showEdges = 0;
        s.options.m_renderMode = RenderModeWireframe;
        s.options.m_transparency = 0.25f;
        s.options.m_showNodeLabels = 1;
        s.mesh.m_properties[1].m_meshNumber = s.mesh.m_properties[1].m_dimension + 5; // columns told apart
        CViewOptionsDlg dlg(&s.options, nullptr);
        dlg.SetProperties(&s.mesh);
        dlg.m_bHasMesh = 1;
        dlg.LoadFromOptions();
        QVERIFY(!dlg.m_edges->isChecked());
        QVERIFY(dlg.m_elements->isChecked());
        QCOMPARE(dlg.m_renderMode->checkedId(), 1);
        QCOMPARE(dlg.m_transparency->text(), QString("0.25"));
        QVERIFY(dlg.m_nodeLabels->isChecked());
        QCOMPARE(dlg.m_propertyList->rowCount(), 2);
        QCOMPARE(dlg.m_propertyList->item(1, 0)->text(), QString("2"));
        // Each column shows its own field (Id, Dimension, Mesh).
        for (int i = 0; i < 2; ++i) {
            const auto& p = s.mesh.m_properties[static_cast<size_t>(i)];
            QCOMPARE(dlg.m_propertyList->item(i, 1)->text(), QString::number(p.m_dimension));
            QCOMPARE(dlg.m_propertyList->item(i, 2)->text(), QString::number(p.m_meshNumber));
        }

        // Apply unchanged stores the same options.
        const CViewOptions before = s.options;
        QVERIFY(dlg.Apply());
        QCOMPARE(s.options.m_showEdges, before.m_showEdges);
        QCOMPARE(s.options.m_renderMode, before.m_renderMode);
        QCOMPARE(s.options.m_transparency, before.m_transparency);
        QCOMPARE(s.options.m_showNodeLabels, before.m_showNodeLabels);

        // Changed controls reach the options; a transparency above 1 is refused and clamped.
        dlg.m_edges->setChecked(true);
        dlg.m_renderMode->button(2)->setChecked(true);
        dlg.m_perspective->setChecked(true);
        dlg.m_transparency->setText("1.5");
        dlg.m_propertyList->item(0, 0)->setCheckState(Qt::Unchecked);
        QVERIFY(dlg.Apply());
        QCOMPARE(s.options.m_showEdges, 1);
        QCOMPARE(s.options.m_renderMode, 2);
        QCOMPARE(s.options.m_perspective, 1);
        QCOMPARE(s.options.m_transparency, 1.f);
        QCOMPARE(dlg.m_transparency->text(), QString("1"));
        QCOMPARE(recording.LastText(), std::string("Transparency: Enter a number between 0 and 1."));
        QCOMPARE(s.mesh.m_properties[0].m_visible, 0);
        QCOMPARE(s.mesh.m_properties[1].m_visible, 1);

        // Not a number: refused, nothing stored.
        dlg.m_transparency->setText("abc");
        dlg.m_axes->setChecked(false);
        QVERIFY(!dlg.Apply());
        QCOMPARE(s.options.m_showAxes, 1);

        // "None" hides every domain at once, before Apply; "Color" recolours the selected one.
        dlg.m_noProperties->click();
        QCOMPARE(s.mesh.m_properties[1].m_visible, 0);
        dlg.m_propertyList->setCurrentCell(1, 0);
        dlg.ColourSelectedProperty(QColor(10, 20, 30));
        QCOMPARE(s.mesh.m_properties[1].m_colour, 0x1E140Au);
        dlg.m_propertyList->setCurrentCell(-1, -1);
        dlg.ColourSelectedProperty(QColor(1, 1, 1)); // nothing selected: nothing changes
        QCOMPARE(s.mesh.m_properties[0].m_colour, 0x8080FFu);
    }

    // View options opened from the view offer what the scene has: the colour scale only over
    // results, the node labels over a mesh.
    void viewOptionsOpenedFromTheViewFollowTheScene() {
        for (bool results : {false, true}) {
            Scene s;
            Plain(s.options);
            if (results)
                s.post = viewtest::OneStep();
            auto view = Show(s);
            QVERIFY(view);
            view->OnViewOptions();
            auto* dlg = view->findChild<CViewOptionsDlg*>();
            QVERIFY(dlg && dlg->isVisible());
            QCOMPARE(dlg->m_colourScale->isEnabled(), results);
            QVERIFY(dlg->m_nodeLabels->isEnabled());
        }
    }

    void drawsTheDocumentsMeshAndIntegrationPoints() {
        platform::RecordingPlatform recording;
        CTOLVDoc doc;
        *doc.m_pMesh = viewtest::TwoQuads();
        Plain(doc.m_viewOptions);
        doc.m_postOutput.m_integPoints.resize(1);
        doc.m_postOutput.m_integPoints[0].m_x = 1.5;
        doc.m_postOutput.m_integPoints[0].m_y = 0.5;
        CTOLVView view(&doc);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.FitView();
        const QImage image = Frame(view);
        QVERIFY(Near(image.pixel(At(view, 0.5, 0.5, 0)), 255, 128, 128));
        const QRgb point = image.pixel(At(view, 1.5, 0.5, 0));
        QVERIFY2(Near(point, 255, 0, 0), qPrintable(Describe(point)));
    }

    // Boundary planes blend over the picture; the expansion's coordinate system moves the mesh,
    // and an index outside the list falls back to the global system instead of failing the paint.
    void drawsBoundaryPlanesAndTheExpansionFrame() {
        platform::RecordingPlatform recording;
        CTOLVDoc doc;
        *doc.m_pMesh = viewtest::TwoQuads();
        Plain(doc.m_viewOptions);
        CTOLVView view(&doc);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.FitView();
        const QPoint outside = At(view, 1.0, 1.4, 0), inside = At(view, 0.5, 0.5, 0);
        QVERIFY(Near(Frame(view).pixel(outside), 255, 255, 255));

        CPlane plane;
        plane.m_cz = 1;
        plane.m_c = 0.5;
        doc.m_boundary.m_ht0Planes.push_back(plane);
        doc.m_viewOptions.m_showBoundary = 1;
        QImage image = Frame(view);
        QVERIFY2(Near(image.pixel(outside), 255, 255, 191, 6), qPrintable(Describe(image.pixel(outside))));
        doc.m_viewOptions.m_showBoundary = 0;
        QVERIFY(Near(Frame(view).pixel(outside), 255, 255, 255));

        doc.m_geometry.m_geometryKind = GEOMETRY_3D_FROM_2D_EXPANSION;
        doc.m_geometry.m_expansion.m_coordIndex = 7;
        QVERIFY(Near(Frame(view).pixel(inside), 255, 128, 128));
        CCoord shifted;
        shifted.m_origin.m_x = 10;
        doc.m_coords.push_back(shifted);
        doc.m_geometry.m_expansion.m_coordIndex = static_cast<int>(doc.m_coords.size()) - 1;
        image = Frame(view);
        QVERIFY2(Near(image.pixel(inside), 255, 255, 255), qPrintable(Describe(image.pixel(inside))));
    }

    // A coil of the field sources is drawn while the "Coils" option is set, and only then.
    void drawsTheCoilsOfTheFieldSources() {
        platform::RecordingPlatform recording;
        CTOLVDoc doc;
        *doc.m_pMesh = viewtest::TwoQuads();
        Plain(doc.m_viewOptions);
        CTOLVView view(&doc);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.FitView();
        auto coloured = [](const QImage& image) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += image.pixel(x, y) != qRgb(255, 255, 255);
            return n;
        };
        const int meshOnly = coloured(Frame(view));

        auto coil = std::make_unique<fieldSource::CCoilFieldSource>();
        auto brick = std::make_unique<fieldSource::CCoilElem>(fieldSource::COIL_GCE);
        brick->m_params = {100.0, 0.0, 0.1, 0.0, 0.0, 0.0, 0.1, 0.2, 1.4, 0.0, 1.8, 1.4, 0.0};
        coil->m_elements.push_back(std::move(brick));
        doc.m_fieldSources.m_sources.push_back(std::move(coil));
        const QImage withCoil = Frame(view);
        QVERIFY(coloured(withCoil) > meshOnly + 100);
        const QRgb body = withCoil.pixel(At(view, 0.6, 1.45, 0));
        QVERIFY2(qRed(body) > 200 && qGreen(body) < 80 && qBlue(body) < 80, qPrintable(Describe(body)));
        doc.m_viewOptions.m_showCoils = 0;
        QCOMPARE(coloured(Frame(view)), meshOnly);
    }

    // Two coils (and a source of another kind that the coil list leaves out): the dialog lists the
    // coils and writes their checks back; the view draws a shown coil without GL errors.
    void coilListWritesTheShownFlagsBackAndCoilsDrawWithoutGLErrors() {
        platform::RecordingPlatform recording;
        CTOLVDoc doc;
        *doc.m_pMesh = viewtest::TwoQuads();
        Plain(doc.m_viewOptions);
        auto brick = std::make_unique<fieldSource::CCoilFieldSource>();
        brick->m_seriesNo = 3;
        auto gce = std::make_unique<fieldSource::CCoilElem>(fieldSource::COIL_GCE);
        const double params[13] = {0, 0, 0.05, 0, 0, 0, 0.05, 0.8, 1.3, 0, 1.2, 1.3, 0}; // A along y, B along z
        std::copy(std::begin(params), std::end(params), gce->m_params.begin());
        brick->m_elements.push_back(std::move(gce));
        auto* brickCoil = brick.get();
        doc.m_fieldSources.Append(std::move(brick));
        doc.m_fieldSources.Append(fieldSource::CreateFieldSource(fieldSource::SOURCE_ELMCUR));
        auto loop = std::make_unique<fieldSource::CCoilFieldSource>();
        loop->m_seriesNo = 5;
        for (int i = 0; i < 2; ++i) loop->m_elements.push_back(std::make_unique<fieldSource::CCoilElem>(fieldSource::COIL_LOOP));
        auto* loopCoil = loop.get();
        doc.m_fieldSources.Append(std::move(loop));
        fieldSource::CFieldSource* other = doc.m_fieldSources.GetAt(1);
        other->m_shown = 1;

        CViewOptionsDlg dlg(&doc.m_viewOptions, &doc);
        dlg.LoadFromOptions();
        QCOMPARE(dlg.m_coilList->rowCount(), 2);
        QCOMPARE(dlg.m_coilList->item(0, 0)->text(), QString("3"));
        QCOMPARE(dlg.m_coilList->item(0, 1)->text(), QString("   1"));
        QCOMPARE(dlg.m_coilList->item(1, 0)->text(), QString("5"));
        QCOMPARE(dlg.m_coilList->item(1, 1)->text(), QString("   2"));
        QCOMPARE(dlg.m_coilList->item(0, 0)->checkState(), Qt::Checked);
        QVERIFY(dlg.m_coils->isEnabled() && dlg.m_allCoils->isEnabled());
        dlg.m_coilList->item(1, 0)->setCheckState(Qt::Unchecked);
        QVERIFY(dlg.Apply());
        QCOMPARE(brickCoil->m_shown, 1);
        QCOMPARE(loopCoil->m_shown, 0);
        QCOMPARE(other->m_shown, 1);
        dlg.m_noCoils->click(); // at once, before Apply
        QCOMPARE(brickCoil->m_shown, 0);
        QCOMPARE(dlg.m_coilList->item(0, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(other->m_shown, 1);
        dlg.m_allCoils->click();
        QCOMPARE(loopCoil->m_shown, 1);
        dlg.LoadFromOptions(); // reloaded from the sources
        QCOMPARE(dlg.m_coilList->item(1, 0)->checkState(), Qt::Checked);

        // Without coils the coil controls are disabled.
        CTOLVDoc empty;
        CViewOptionsDlg none(&empty.m_viewOptions, &empty);
        none.LoadFromOptions();
        QCOMPARE(none.m_coilList->rowCount(), 0);
        QVERIFY(!none.m_coils->isEnabled() && !none.m_noCoils->isEnabled());

        CTOLVView view(&doc);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.FitView();
        const QPoint face = At(view, 1.0, 1.3, 0.05);
        view.makeCurrent();
        while (glGetError() != GL_NO_ERROR) {}
        QImage image = Frame(view);
        view.makeCurrent();
        QCOMPARE(static_cast<int>(glGetError()), static_cast<int>(GL_NO_ERROR));
        QVERIFY2(Near(image.pixel(face), 255, 0, 0), qPrintable(Describe(image.pixel(face))));
        QVERIFY(Near(image.pixel(At(view, 0.5, 0.5, 0)), 255, 128, 128)); // the mesh is still drawn
        // With shading the coil's colours become materials; still no GL error.
        doc.m_viewOptions.m_shading = 1;
        Frame(view);
        view.makeCurrent();
        QCOMPARE(static_cast<int>(glGetError()), static_cast<int>(GL_NO_ERROR));
        doc.m_viewOptions.m_shading = 0;
        // A coil unchecked in the list is not drawn.
        brickCoil->m_shown = 0;
        QVERIFY(Near(Frame(view).pixel(face), 255, 255, 255));
    }

    void colourMapDialogKeepsTheLevelForm() {
        int map = -2;
        CColorMapDlg dlg(map);
        QCOMPARE(dlg.m_combo->currentText(), QString("H:Red-L:Pink"));
        QVERIFY(dlg.m_levelContour->isChecked());
        QVERIFY(dlg.m_levelContour->isHidden());
        dlg.findChild<QPushButton*>()->click();
        QCOMPARE(map, -2);
        int plain = 1;
        CColorMapDlg second(plain);
        second.m_combo->setCurrentIndex(2);
        second.reject(); // Escape: no change
        QCOMPARE(plain, 1);
        second.findChild<QPushButton*>()->click();
        QCOMPARE(plain, 3);
    }
};

QTEST_MAIN(TOLVViewTest)
#include "TOLVViewTest.moc"
