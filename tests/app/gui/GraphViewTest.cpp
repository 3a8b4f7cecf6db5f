// The graph view and the hand-off of a graph from a page to the document and the clipboard.
#include "analysis/gui/NewProjectDlg.h"
#include "app/CommandIds.h"
#include "app/gui/GraphHandOff.h"
#include "app/gui/MetafileView.h"
#include "common/gui/DrawGraph.h"
#include "platform/RecordingPlatform.h"
#include "common/gui/PathDialog.h"
#include "common/gui/PrintPicture.h"
#include "MainWindow.h"
#include "PageTestHelpers.h"
#include "ScratchFolder.h"
#include "StandInRun.h"

#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

struct FakeViews : IDocumentViews {
    CMetafileView* view = nullptr;
    int graphViewShown = 0;
    void ShowGraphView() override { ++graphViewShown; }
    void GraphChanged() override {
        if (view)
            view->GraphChanged();
    }
};

// A document whose graph view is a CMetafileView.
struct GraphPane {
    CTOLVDoc doc;
    FakeViews views;
    CMetafileView view{&doc};
    GraphPane() {
        views.view = &view;
        doc.SetViews(&views);
    }
    ~GraphPane() { doc.SetViews(nullptr); }
};

GraphData Ramp(double from, double to) {
    GraphData g;
    AllocGraphData(g, 6, 2);
    for (int r = 0; r < 6; ++r)
        g.rows[size_t(r)] = {r * 1.0, from + (to - from) * r / 5};
    g.SetColumnName(0, "t [s]");
    g.SetColumnName(1, "F [N]");
    return g;
}

QImage Png(const std::vector<std::uint8_t>& bytes) {
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()), "PNG");
}

// A clipboard that takes nothing offered to it, as one held by another program may.
struct RefusingClipboard : platform::IClipboard {
    void SetText(const std::string&) override {}
    std::optional<std::string> GetText() override { return std::nullopt; }
    void BeginSet() override {}
    void AddData(const std::string&, const std::vector<std::uint8_t>&) override {}
    void EndSet() override {}
    std::optional<std::vector<std::uint8_t>> GetData(const std::string&) override { return std::nullopt; }
};

std::string AllSaid(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts)
        all += (all.empty() ? "" : "\n") + t;
    return all;
}

bool DarkNear(const QImage& image, int x, int y) {
    for (int dx = -1; dx <= 1; ++dx)
        if (x + dx >= 0 && x + dx < image.width() && qGray(image.pixel(x + dx, y)) < 128)
            return true;
    return false;
}

} // namespace

class GraphViewTest : public QObject {
    Q_OBJECT
private slots:
    void handOffReachesDocumentViewAndClipboard();
    void viewStretchesThePictureAndCopiesWhatItShows();
    void copyCommandInTheMainWindow();
    void aNewOrOpenedProjectShowsNoGraphOfTheOneBefore();
    void printAsksOnlyOverAGraphAndPrintsOnlyWhenAccepted_data();
    void printAsksOnlyOverAGraphAndPrintsOnlyWhenAccepted();
};

void GraphViewTest::handOffReachesDocumentViewAndClipboard() {
    platform::RecordingPlatform rec;
    rec.clipboard["text/plain"] = {'x'}; // the user's earlier clipboard is replaced, not merged
    GraphPane pane;
    CTOLVDoc& doc = pane.doc;
    CMetafileView& view = pane.view;

    QCOMPARE(ShowGraph(Ramp(0.13, 0.87), doc), 1);
    QCOMPARE(pane.views.graphViewShown, 1);
    QVERIFY(view.HasPicture());
    QCOMPARE(doc.m_graphPicture, rec.clipboard.at(kGraphPictureMime));
    QCOMPARE(PictureBytes(view.Picture()), doc.m_graphPicture);
    // The bounds text: abscissa 0 to 5 as given, values rounded out to 0.1 .. 0.9.
    const auto& text = rec.clipboard.at("text/plain");
    QCOMPARE(std::string(text.begin(), text.end()), std::string("0 5 0.1 0.9"));
    QCOMPARE(doc.m_bGraphBoundsValid, 1);
    const QImage png = Png(rec.clipboard.at(kGraphImageMime));
    QCOMPARE(png.size(), QSize(kGraphImageWidth, kGraphImageHeight));
    QVERIFY(rec.messages.empty());

    // A graph page without a clipboard, or with one that took nothing, still shows its graph,
    // and says why nothing was copied; so does the view's own copy.
    RefusingClipboard refusing;
    const std::pair<platform::IClipboard*, const char*> clipboards[] = {{nullptr, kClipboardAccessText},
                                                                        {&refusing, kClipboardSetText}};
    int shown = 1;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    for (auto [clipboard, said] : clipboards) {
        platform::Services services = platform::Current();
        services.clipboard = clipboard;
        const platform::Services previous = platform::Install(services);
        rec.messages.clear();
        const int set = ShowGraph(Ramp(1, 2), doc);
        view.OnCopyGraph();
        platform::Install(previous);
        QCOMPARE(set, 1);
        QCOMPARE(pane.views.graphViewShown, ++shown);
        QCOMPARE(PictureBytes(view.Picture()), doc.m_graphPicture);
        QCOMPARE(rec.Texts(), (std::vector<std::string>{said, said}));
    }
    doc.SetViews(nullptr);
}

void GraphViewTest::viewStretchesThePictureAndCopiesWhatItShows() {
    platform::RecordingPlatform rec;
    GraphPane pane;
    CTOLVDoc& doc = pane.doc;
    CMetafileView& view = pane.view;

    // Without a graph the view is blank.
    view.resize(400, 300);
    QImage blank = view.grab().toImage();
    QCOMPARE(blank.pixel(399, 150), QColor(Qt::white).rgb());

    ShowGraph(Ramp(-3, 7), doc);
    for (QSize size : {QSize(588, 343), QSize(1000, 420), QSize(300, 500)}) {
        view.resize(size);
        const QImage image = view.grab().toImage();
        QCOMPARE(image.size(), size);
        // The frame of the drawing meets the view's right and bottom edges at every size.
        QVERIFY(DarkNear(image, size.width() - 1, size.height() / 2));
        QVERIFY(DarkNear(image, size.width() / 2, size.height() - 1));
    }

    QVERIFY(!view.CanCopyGraph()); // not shown
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.CanCopyGraph());
    rec.clipboard.clear();
    view.OnCopyGraph();
    QCOMPARE(rec.clipboard.at(kGraphPictureMime), doc.m_graphPicture);
    QCOMPARE(Png(rec.clipboard.at(kGraphImageMime)).size(), view.size());
    const auto& text = rec.clipboard.at("text/plain");
    QCOMPARE(std::string(text.begin(), text.end()), std::string("0 5 -10 10"));

    // A new graph replaces the old one in the view.
    const auto before = doc.m_graphPicture;
    ShowGraph(Ramp(100, 300), doc);
    QVERIFY(doc.m_graphPicture != before);
    QCOMPARE(PictureBytes(view.Picture()), doc.m_graphPicture);
    doc.SetViews(nullptr);
}

void GraphViewTest::copyCommandInTheMainWindow() {
    platform::RecordingPlatform rec;
    auto w = testsupport::StartMainWindow();
    QVERIFY(w.frame);
    CMainFrame* frame = w.frame;
    auto* view = qobject_cast<CMetafileView*>(frame->MetafileView());
    QVERIFY(view);

    // A graph page's hand-off switches the right-hand pane to the graph view.
    QCOMPARE(ShowGraph(Ramp(1, 2), *w.doc), 1);
    QVERIFY(frame->IsGraphViewShown());
    QVERIFY(view->isVisible());
    QVERIFY(view->HasPicture());

    // The copy command belongs to the graph view: it runs only while that view is active.
    rec.clipboard.clear();
    frame->SetActiveView(frame->CommandTreeView());
    QVERIFY(!frame->ExecuteCommand(ID_COPY_GRAPH_METAFILE));
    QVERIFY(rec.clipboard.empty());
    QTest::mouseClick(view, Qt::LeftButton);
    QCOMPARE(frame->GetActiveView(), static_cast<QWidget*>(view));
    frame->UpdateCommandUI();
    QVERIFY(frame->ActionsFor(ID_COPY_GRAPH_METAFILE).front()->isEnabled());
    QVERIFY(frame->ExecuteCommand(ID_COPY_GRAPH_METAFILE));
    QCOMPARE(rec.clipboard.at(kGraphPictureMime), w.doc->m_graphPicture);
    QCOMPARE(Png(rec.clipboard.at(kGraphImageMime)).size(), view->size());

    // Back to the 3D view: the graph view's state says the copy no longer applies.
    frame->Show3DView();
    CCmdUI ui(ID_COPY_GRAPH_METAFILE);
    QVERIFY(view->RunUpdate(ui));
    QVERIFY(!ui.m_bEnabled);
}

void GraphViewTest::aNewOrOpenedProjectShowsNoGraphOfTheOneBefore() {
    platform::RecordingPlatform rec;
    auto w = testsupport::StartMainWindow();
    QVERIFY(w.frame);
    auto* view = qobject_cast<CMetafileView*>(w.frame->MetafileView());
    QVERIFY(view);
    ScratchDir dir;
    const std::filesystem::path folder = dir / "project";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(ExampleProject() / "pre_geom", dir / "mesh.neu");

    QCOMPARE(ShowGraph(Ramp(1, 2), *w.doc), 1);
    QVERIFY(w.frame->IsGraphViewShown());
    rec.paths.push_back((dir / "mesh.neu").string());
    pagetest::WhenModal<analysisGUI::CNewProjectDlg>([&](analysisGUI::CNewProjectDlg* dlg) {
        pagetest::WhenModal<CPathDialog>([&](CPathDialog* chooser) {
            chooser->findChild<QLineEdit*>("folderEdit")->setText(QString::fromStdString(folder.string()));
            chooser->accept();
        });
        QTest::mouseClick(dlg->findChild<QPushButton*>("projectPathButton"), Qt::LeftButton);
        QTest::mouseClick(dlg->findChild<QPushButton*>("meshFileButton"), Qt::LeftButton);
        dlg->accept();
    });
    QVERIFY(w.frame->ExecuteCommand(ID_FILE_NEW));
    QVERIFY(std::filesystem::exists(folder / "input.vdr"));
    // The pane shows the new project, and the graph view has nothing of the old one to show.
    QVERIFY(!w.frame->IsGraphViewShown());
    QVERIFY(!view->HasPicture());
    QVERIFY(!w.doc->m_bGraphBoundsValid);
    testsupport::Screenshot(w.frame, "new_project_without_old_graph");

    QCOMPARE(ShowGraph(Ramp(3, 4), *w.doc), 1);
    QVERIFY(w.doc->OpenDocumentFile((folder / "input.vdr").string()));
    QVERIFY(!w.frame->IsGraphViewShown());
    QVERIFY(!view->HasPicture());
}

QTEST_MAIN(GraphViewTest)
#include "GraphViewTest.moc"

// Print from the graph view: with no graph drawn it says so and asks nothing; over a graph it
// asks where, and prints only when the dialog is accepted.
void GraphViewTest::printAsksOnlyOverAGraphAndPrintsOnlyWhenAccepted_data() {
    QTest::addColumn<bool>("graph");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<QSize>("size"); // of the view, so of the picture: a wide one goes on a landscape page
    const QString none = "There is no graph to print: draw one with Apply on a plot page first.";
    QTest::newRow("no graph") << false << true << 0 << none << false << QSize(400, 300);
    QTest::newRow("cancelled") << true << false << 1 << QString() << false << QSize(400, 300);
    QTest::newRow("printed wide") << true << true << 1 << QString() << true << QSize(400, 300);
    QTest::newRow("printed tall") << true << true << 1 << QString() << true << QSize(300, 400);
}

void GraphViewTest::printAsksOnlyOverAGraphAndPrintsOnlyWhenAccepted() {
    QFETCH(bool, graph);
    QFETCH(bool, accept);
    QFETCH(int, asked);
    QFETCH(QString, said);
    QFETCH(bool, printed);
    QFETCH(QSize, size);
    platform::RecordingPlatform rec;
    GraphPane pane;
    CTOLVDoc& doc = pane.doc;
    CMetafileView& view = pane.view;
    view.resize(size);
    if (graph)
        QCOMPARE(ShowGraph(Ramp(0, 1), doc), 1);
    rec.messages.clear();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("graph.pdf");
    int calls = 0;
    QPageLayout::Orientation orientation{};
    printing::SetPrintDialog([&](QPrinter& printer, QWidget*) {
        ++calls;
        orientation = printer.pageLayout().orientation();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return accept;
    });
    view.OnPrintGraph();
    printing::SetPrintDialog({});
    doc.SetViews(nullptr);
    QCOMPARE(calls, asked);
    if (calls)
        QCOMPARE(orientation, size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QCOMPARE(QString::fromStdString(AllSaid(rec.Texts())), said);
    QCOMPARE(QFileInfo::exists(pdf), printed);
}
