// The 3D view as the user meets it: the example project in the main window, with and without
// the results of a stand-in run.

#include "MainWindow.h"
#include "ScratchFolder.h"
#include "StandInRun.h"

#include "app/CommandIds.h"
#include "meshsetup/gui/ExpansionDlg.h"
#include "view/ViewOptions.h"
#include "view/gui/TOLVView.h"
#include "view/gui/ViewOptionsDlg.h"

#include <QAction>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// Runs three end-to-end checks against a real main window: view options judged by comparing
// rendered pixels, printing judged by the bytes of the PDF produced, and the expansion window
// together with a view that has no frame. Each test slot builds its own Example, so no document or
// window passes from one to the next. Input goes in through the frame's commands and the dialog's
// buttons, and results are read from the frame buffer, the files on disk and the messages recorded
// by the platform object. The print dialog hook is static, so it outlives an Example and is reset
// after use.
class ViewInMainWindowTest : public QObject {
    Q_OBJECT

    static QImage Frame(CTOLVView& view) {
        view.update();
        // RGB32 has no alpha channel, so pixels that differ only in alpha compare as equal.
        return view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    }

    // Counts unequal pixels in the area both images share. Rows or columns that only one image has
    // are ignored, and an empty image gives 0.
    static int Differing(const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }

    // The example project copied into a scratch folder and opened in the main window.
    struct Example {
        // Declaration order matters: input is built from dir, and w from input. Destruction runs
        // in reverse, so the window is gone before its scratch folder and the message recorder.
        platform::RecordingPlatform rec;
        ScratchDir dir;
        std::filesystem::path input = CopyExampleProject(dir.path());
        testsupport::MainWindow w;
        CTOLVView* view = nullptr;
        Example(int width, int height)
            : w(testsupport::StartMainWindow({QString::fromStdString(input.string())}, {width, height})) {
            // Without a frame, view stays null, which is why each test verifies the frame before
            // it touches the view.
            if (w.frame)
                view = static_cast<CTOLVView*>(w.frame->TOLVView());
        }
    };

private slots:
    // Every switch of "View options" changes the picture on Apply, and switching it back gives
    // the picture back: without results, with the results of a run, and with their display
    // style None. The coil lies inside the block, so it is looked for in Wireframe.
    void everyViewOptionWorksInEveryState() {
        Example e(1200, 800);
        QVERIFY(e.w.frame);
        // The names bind by position, so this list must follow the order of the members in
        // Example.
        auto& [rec, dir, input, w, view] = e;
        struct Option {
            const char* name;
            QAbstractButton* (*control)(CViewOptionsDlg&);
            bool wireframe;
            bool nodes = false; // node labels are drawn with the nodes
        };
        // The checkbox lambdas spell out their return type because a function returning a derived
        // pointer does not convert to this function pointer type. QButtonGroup::button already
        // returns QAbstractButton*, so the render mode entries need none.
        const Option options[] = {
            {"Elements", [](CViewOptionsDlg& d) -> QAbstractButton* { return d.m_elements; }, false},
            {"Edges", [](CViewOptionsDlg& d) -> QAbstractButton* { return d.m_edges; }, false},
            {"Nodes", [](CViewOptionsDlg& d) -> QAbstractButton* { return d.m_nodes; }, false},
            {"Coils", [](CViewOptionsDlg& d) -> QAbstractButton* { return d.m_coils; }, true},
            {"Wireframe", [](CViewOptionsDlg& d) { return d.m_renderMode->button(RenderModeWireframe); }, false},
            {"Transparent", [](CViewOptionsDlg& d) { return d.m_renderMode->button(RenderModeTransparent); }, false},
            {"Perspective", [](CViewOptionsDlg& d) -> QAbstractButton* { return d.m_perspective; }, false},
            {"Shading", [](CViewOptionsDlg& d) -> QAbstractButton* { return d.m_shading; }, false},
            {"Set white background", [](CViewOptionsDlg& d) -> QAbstractButton* { return d.m_whiteBackground; }, false},
            {"Axes", [](CViewOptionsDlg& d) -> QAbstractButton* { return d.m_axes; }, false},
            {"Scale", [](CViewOptionsDlg& d) -> QAbstractButton* { return d.m_scale; }, false},
            {"Color scale", [](CViewOptionsDlg& d) -> QAbstractButton* { return d.m_colourScale; }, false},
            {"Node label", [](CViewOptionsDlg& d) -> QAbstractButton* { return d.m_nodeLabels; }, false, true},
            {"Element label", [](CViewOptionsDlg& d) -> QAbstractButton* { return d.m_elementLabels; }, false},
        };
        // The states build on each other in this order: the run's results are loaded for "contour"
        // and are still loaded when the last state only changes the display style.
        for (const char* state : {"no results", "contour", "display style None"}) {
            if (QString(state) == "contour") {
                QVERIFY(RunStandInOn(input));
                w.doc->LoadRunResults();
                QVERIFY(w.doc->m_pPostData->m_stepCount > 0);
                view->OnSolverFinished();
            } else if (QString(state) == "display style None") {
                w.doc->m_viewOptions.m_resultStyle = ResultStyleNone;
            }
            QVERIFY(w.frame->ExecuteCommand(ID_VIEW_OPTIONS));
            CViewOptionsDlg* dlg = view->ViewOptionsDialog();
            QVERIFY(dlg && dlg->isVisible());
            for (const Option& option : options) {
                QAbstractButton* control = option.control(*dlg);
                // Nothing to show: the legend of a display style None.
                if (!control->isEnabled() || (QString(option.name) == "Color scale" && QString(state) != "contour"))
                    continue;
                const QString what = QString("%1, %2").arg(state).arg(option.name);
                // Each option starts from a known render mode. For the Wireframe and Transparent
                // entries that is Render, so their own button is off and the toggle below turns it
                // on.
                dlg->m_renderMode->button(option.wireframe ? RenderModeWireframe : RenderModeRender)->setChecked(true);
                // The node setting is remembered because a label option may force it on. It is put
                // back at the end of the pass without an Apply of its own; the next click on Apply
                // carries it to the view.
                const bool nodes = dlg->m_nodes->isChecked();
                if (option.nodes)
                    dlg->m_nodes->setChecked(true);
                dlg->m_applyButton->click();
                const QImage before = Frame(*view);
                // Radio buttons are auto-exclusive by default and checkboxes are not. A checked
                // radio button in an exclusive group cannot be unchecked directly, so the way back
                // is to check Render instead.
                const bool radio = control->autoExclusive();
                control->setChecked(!control->isChecked());
                dlg->m_applyButton->click();
                // A change has to touch at least 21 pixels to count, while the way back must match
                // the first picture exactly, with 0 differing.
                QVERIFY2(Differing(before, Frame(*view)) > 20, qPrintable(what));
                if (radio)
                    dlg->m_renderMode->button(RenderModeRender)->setChecked(true);
                else
                    control->setChecked(!control->isChecked());
                dlg->m_applyButton->click();
                QVERIFY2(Differing(before, Frame(*view)) == 0, qPrintable(what + " back"));
                dlg->m_nodes->setChecked(nodes);
            }
            // The dialog is left in Render mode, applied, before the next state begins.
            dlg->m_renderMode->button(RenderModeRender)->setChecked(true);
            dlg->m_applyButton->click();
        }
    }

    // Ctrl+P prints the view's picture: here through a dialog that chooses a PDF file.
    void printPutsThePictureOnAPage() {
        Example e(1000, 700);
        QVERIFY(e.w.frame);
        auto& [rec, dir, input, w, view] = e;
        // A command may have several actions, and one carrying the shortcut is enough.
        const std::vector<QAction*> keys = w.frame->ActionsFor(ID_FILE_PRINT);
        QVERIFY(std::any_of(keys.begin(), keys.end(), [](QAction* a) { return a->shortcut() == QKeySequence("Ctrl+P"); }));
        const QString pdf = QString::fromStdString((dir / "picture.pdf").string());
        int asked = 0;
        QString offered;
        QPageLayout::Orientation orientation{};
        // The hook stands in for the user: it notes what the printer was set to on arrival, then
        // redirects it to the PDF and accepts. It refers to local variables, so it is removed once
        // the command has returned.
        CTOLVView::SetPrintDialog([&](QPrinter& printer, QWidget*) {
            ++asked;
            offered = printer.outputFileName();
            orientation = printer.pageLayout().orientation();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        QVERIFY(w.frame->ExecuteCommand(ID_FILE_PRINT));
        CTOLVView::SetPrintDialog(nullptr);
        QCOMPARE(asked, 1);
        // Without a printer the dialog starts from a PDF file named after the project.
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            QCOMPARE(QFileInfo(offered).fileName(), QString("coil_in_air.pdf"));
        const std::string bytes = ReadFileBytes(pdf.toStdString());
        // A search from the end limited to position 0 matches only at the start, so this asks
        // whether the file begins with the PDF signature.
        QVERIFY(bytes.rfind("%PDF", 0) == 0);
        auto count = [&](const std::string& what) {
            int n = 0;
            for (size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
            return n;
        };
        // The character after "Page" keeps the page tree out of the count: "/Type /Pages" has an
        // "s" there and matches none of the three forms.
        QCOMPARE(count("/Type /Page\n") + count("/Type /Page\r") + count("/Type /Page "), 1);
        // One image of the view's frame buffer.
        const QImage picture = view->grabFramebuffer();
        QCOMPARE(count("/Subtype /Image"), 1);
        QVERIFY(bytes.find("/Width " + std::to_string(picture.width())) != std::string::npos);
        QVERIFY(bytes.find("/Height " + std::to_string(picture.height())) != std::string::npos);
        // A picture as wide as it is high counts as Portrait.
        QCOMPARE(orientation, picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        QVERIFY(rec.messages.empty());
        // Cancelled: nothing printed.
        std::filesystem::remove(pdf.toStdString());
        CTOLVView::SetPrintDialog([](QPrinter&, QWidget*) { return false; });
        QVERIFY(w.frame->ExecuteCommand(ID_FILE_PRINT));
        CTOLVView::SetPrintDialog(nullptr);
        // The file of the first print was deleted beforehand, so finding one here would mean that
        // the cancelled command printed.
        QVERIFY(!std::filesystem::exists(pdf.toStdString()));
    }

    // Command 32835 opens the expansion page in a window of its own, once; a view without its
    // main frame says so when its commands refresh their state.
    void expansionPageAndTheMissingFrame() {
        Example e(1000, 700);
        QVERIFY(e.w.frame);
        auto& [rec, dir, input, w, view] = e;
        QVERIFY(!view->ExpansionWindow());
        QVERIFY(w.frame->ExecuteCommand(ID_EXPANSION_DIALOG));
        // QPointer turns null if the dialog is deleted, so the later comparison holds only if
        // hiding kept the dialog alive and the second command showed that same object.
        QPointer<QDialog> window = view->ExpansionWindow();
        QVERIFY(window && window->isVisible() && !window->isModal());
        QVERIFY(window->findChild<CExpansionDlg*>());
        window->hide();
        QVERIFY(w.frame->ExecuteCommand(ID_EXPANSION_DIALOG));
        QCOMPARE(view->ExpansionWindow(), window.data());
        QVERIFY(window->isVisible());
        // In the frame the state refreshes without a word.
        const size_t boxes = rec.messages.size();
        QVERIFY(w.frame->ExecuteCommand(ID_SWITCH_ROTATION));
        QCOMPARE(view->RefreshCommandState(), 1);
        QCOMPARE(rec.messages.size(), boxes);

        // This view shares the document but is created without a frame. Being declared after the
        // Example, it is destroyed before the document's owner.
        CTOLVView alone(w.doc);
        // The command still reports success; the missing frame shows up as exactly one more
        // message, and as a 0 from the refresh where the framed view gave 1.
        QVERIFY(alone.RunCommand(ID_SWITCH_ROTATION));
        QCOMPARE(rec.messages.size(), boxes + 1);
        QCOMPARE(rec.LastText(), std::string("Failed to access main frame"));
        QCOMPARE(alone.RefreshCommandState(), 0);
    }
};

// Supplies a main that creates the application object and runs each private slot as a test. The
// moc include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(ViewInMainWindowTest)
#include "ViewInMainWindowTest.moc"
