// The post render selection page: the steps and components it offers, the vector rule of its
// Apply, and animation mode started from it after its handler has returned.

#include "app/TOLVDoc.h"
#include "platform/RecordingPlatform.h"
#include "results/PostData.h"
#include "results/gui/PostDataRenderSelectionDlg.h"
#include "view/MeshDraw.h"

#include "UserDriver.h"
#include "../PostMeshFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using postProcessorGUI::CPostDataRenderSelectionDlg;

namespace {

struct RecordingViews : IDocumentViews {
    std::vector<std::string> calls;
    void ShowAnimationBar(bool show) override { calls.push_back(show ? "bar on" : "bar off"); }
    void Redraw3DView() override { calls.push_back("redraw"); }
};

// Three steps of four node components; the third step names its first component otherwise.
void FillResults(postProcessor::CPostData& data) {
    postProcessor::CPostMeshView view;
    view.m_nodeCount = 2;
    view.m_maxNodeId = 2;
    static const int positions[] = {0, 1};
    view.m_nodePositions = positions;
    data.SetMesh(view);
    const char* names[] = {"Bx", "By", "Bz", "|B|"};
    for (int s = 1; s <= 3; ++s) {
        data.AddStep({"step " + std::to_string(s), s, 0.01 * s});
        for (int c = 0; c < 4; ++c) {
            const std::string name = (s == 3 && c == 0) ? "Bx'" : names[c];
            const int k = data.AddComponent(0, c + 1, s, name);
            data.SetValue(1, s, k, static_cast<float>(s + c));
            data.SetValue(2, s, k, static_cast<float>(10 * s + c));
            data.UpdateComponentRange(k);
        }
    }
    data.ResetAnimationRange();
}

} // namespace

class PostRenderPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<platform::RecordingPlatform> rec;
    std::unique_ptr<CTOLVDoc> doc;
    RecordingViews views;

    CPostDataRenderSelectionDlg* MakePage() {
        auto* page = new CPostDataRenderSelectionDlg(doc->m_pPostData.get(), doc.get());
        page->Create(nullptr);
        return page;
    }

private slots:
    void init() {
        rec = std::make_unique<platform::RecordingPlatform>();
        doc = std::make_unique<CTOLVDoc>();
        views.calls.clear();
        doc->SetViews(&views);
        FillResults(*doc->m_pPostData);
    }
    void cleanup() {
        doc.reset();
        rec.reset();
    }

    void delayAndRangeAreShownAsTypedAndChecked() {
        doc->m_viewOptions.m_frameDelay = 0.1f;
        std::unique_ptr<CPostDataRenderSelectionDlg> page(MakePage());
        QCOMPARE(page->FrameDelayEdit()->text(), QString("0.1"));
        struct Case {
            const char* delay;
            const char* min;
            const char* max;
            const char* message; // empty: applied
            const char* scale = "1";
        };
        const Case cases[] = {
            {"0.001", "0", "1", ""},
            {"1", "-2", "-2", ""},
            {"0.0009", "0", "1", "Frame delay  [s]: Enter a number between 0.001 and 1."},
            {"1.01", "0", "1", "Frame delay  [s]: Enter a number between 0.001 and 1."},
            // A legend from 5 down to 1 would be drawn upside down.
            {"0.5", "5", "1", "Max: Enter a number not below 5."},
            // A vector scale turns no arrow round and draws every one.
            {"0.5", "0", "1", "Scale: Enter a number greater than 0.", "-1"},
            {"0.5", "0", "1", "Scale: Enter a number greater than 0.", "0"},
            {"0.5", "0", "1", "", "1e-6"},
        };
        for (const Case& c : cases) {
            rec->messages.clear();
            DRIVE(userdriver::Set(page.get(), "Scale", c.scale));
            page->findChild<QCheckBox*>("1216")->setChecked(true);
            page->FrameDelayEdit()->setText(c.delay);
            page->findChild<QLineEdit*>("1118")->setText(c.min);
            page->findChild<QLineEdit*>("1119")->setText(c.max);
            const bool applied = page->OnApplyButton();
            QCOMPARE(applied, *c.message == 0);
            if (applied) {
                QCOMPARE(doc->m_pPostData->m_rangeMin, QString(c.min).toFloat());
                QCOMPARE(doc->m_pPostData->m_rangeMax, QString(c.max).toFloat());
                QCOMPARE(doc->m_viewOptions.m_frameDelay, QString(c.delay).toFloat());
                QCOMPARE(doc->m_pPostData->m_vectorScale, QString(c.scale).toFloat());
            } else {
                QCOMPARE(rec->LastText(), std::string(c.message));
            }
        }
    }

    // The page opened on a stored choice shows it: the steps, the contour and each vector
    // component by its own axis, the user range, the scale, the style, the animation and its
    // delay; Apply without an edit stores the same choice.
    void openedAgainShowsTheStoredChoice() {
        postProcessor::CPostData& d = *doc->m_pPostData;
        d.m_firstStep = 1;
        d.m_lastStep = 1;
        d.m_contourComponent = 5; // step 2: Bx By Bz |B| are 4 5 6 7
        d.m_vectorComponentX = -1;
        d.m_vectorComponentY = 7;
        d.m_vectorComponentZ = 4;
        d.m_userRange = 1;
        d.m_rangeMin = -3;
        d.m_rangeMax = 4.5f;
        d.m_vectorScale = 2.5f;
        doc->m_viewOptions.m_resultStyle = 2;
        doc->m_viewOptions.m_frameDelay = 0.25f;
        std::unique_ptr<CPostDataRenderSelectionDlg> page(MakePage());
        QCOMPARE((QList<int>{page->StartStepCombo()->currentIndex(), page->EndStepCombo()->currentIndex()}), (QList<int>{1, 1}));
        QCOMPARE((QStringList{page->ContourCombo()->currentText(), page->VectorCombo(0)->currentText(),
                              page->VectorCombo(1)->currentText(), page->VectorCombo(2)->currentText()}),
                 (QStringList{"By", "0. None", "|B|", "Bx"}));
        QVERIFY(page->findChild<QCheckBox*>("1216")->isChecked());
        QCOMPARE((QStringList{page->MinEdit()->text(), page->MaxEdit()->text(), page->findChild<QLineEdit*>("1122")->text(),
                              page->FrameDelayEdit()->text()}),
                 (QStringList{"-3", "4.5", "2.5", "0.25"}));
        QVERIFY(page->StyleRadio(2)->isChecked());
        QVERIFY(page->OnApplyButton());
        QCOMPARE((QList<int>{d.m_firstStep, d.m_lastStep, d.m_contourComponent, d.m_vectorComponentX, d.m_vectorComponentY,
                             d.m_vectorComponentZ, d.m_userRange}),
                 (QList<int>{1, 1, 5, -1, 7, 4, 1}));
        QCOMPARE((QList<float>{d.m_rangeMin, d.m_rangeMax, d.m_vectorScale}), (QList<float>{-3, 4.5f, 2.5f}));
        QCOMPARE(doc->m_viewOptions.m_resultStyle, 2);
    }

    void offersTheStepsAndTheComponentsOfTheStartStep() {
        std::unique_ptr<CPostDataRenderSelectionDlg> page(MakePage());
        QCOMPARE(page->StartStepCombo()->count(), 3);
        QCOMPARE(page->StartStepCombo()->currentIndex(), 0);
        QCOMPARE(page->EndStepCombo()->currentIndex(), 2);
        QCOMPARE(page->ContourCombo()->count(), 4);
        QCOMPARE(page->ContourCombo()->currentText(), QString("|B|"));
        QCOMPARE(page->VectorCombo(0)->itemText(0), QString("0. None"));
        QCOMPARE(page->VectorCombo(2)->currentText(), QString("Bz"));
        QVERIFY(page->ApplyPushButton()->isEnabled());
        QVERIFY(page->findChild<QCheckBox*>("1183")->isHidden());

        // An end before the start moves to the start.
        page->StartStepCombo()->setCurrentIndex(2);
        QCOMPARE(page->VectorCombo(0)->itemText(0), QString("0.None-Ignore"));
        QCOMPARE(page->ContourCombo()->itemText(0), QString("Bx'"));
        page->EndStepCombo()->setCurrentIndex(1);
        QCOMPARE(page->EndStepCombo()->currentIndex(), 2);

        // Apply follows the vector combos: none chosen, none to apply.
        for (int axis = 0; axis < 3; ++axis)
            page->VectorCombo(axis)->setCurrentIndex(0);
        QVERIFY(!page->ApplyPushButton()->isEnabled());
        page->VectorCombo(1)->setCurrentIndex(2);
        QVERIFY(page->ApplyPushButton()->isEnabled());
    }

    void applyNeedsAVectorAndStoresTheChoice() {
        std::unique_ptr<CPostDataRenderSelectionDlg> page(MakePage());
        for (int axis = 0; axis < 3; ++axis)
            page->VectorCombo(axis)->setCurrentIndex(0);
        page->StyleRadio(1)->setChecked(true);
        QVERIFY(!page->OnApplyButton());
        QCOMPARE(rec->LastText(), std::string("Please select at least one vector component."));
        QCOMPARE(doc->m_pPostData->m_vectorComponentX, 0);

        page->ContourCombo()->setCurrentIndex(1);
        page->VectorCombo(2)->setCurrentIndex(1);
        page->CylindricalCheck()->setChecked(true);
        page->FrameDelayEdit()->setText("2");
        QVERIFY(!page->OnApplyButton()); // a frame delay beyond 1 s is refused
        QCOMPARE(rec->LastText(), std::string("Frame delay  [s]: Enter a number between 0.001 and 1."));
        page->FrameDelayEdit()->setText("0.25");
        QVERIFY(page->OnApplyButton());
        const postProcessor::CPostData& d = *doc->m_pPostData;
        QCOMPARE(d.m_contourComponent, 1);
        QCOMPARE(d.m_vectorComponentX, -1);
        QCOMPARE(d.m_vectorComponentZ, 0);
        QCOMPARE(d.m_cylindrical, 1);
        QCOMPARE(page->RowLabel(0)->text(), QString("R:"));
        QCOMPARE(doc->m_viewOptions.m_resultStyle, 1);
        QCOMPARE(doc->m_viewOptions.m_frameDelay, 0.25f);
        QVERIFY(!page->ApplyPushButton()->isEnabled());
        QCOMPARE(views.calls, (std::vector<std::string>{"bar off", "redraw"}));

        // Another contour clears the cylindrical choice and the labels.
        page->ContourCombo()->setCurrentIndex(2);
        QVERIFY(!page->CylindricalCheck()->isChecked());
        QCOMPARE(page->RowLabel(1)->text(), QString("Y:"));
    }

    // Every choice the user makes is unapplied until Apply, so that leaving the page asks about
    // it; a range shown as the animation steps is not the user's.
    void aChoiceIsAnUnappliedChange() {
        for (const userdriver::Entry& choice : std::initializer_list<userdriver::Entry>{
                 {"Y", "0. None"}, {"Contour data", "By"}, {"Scale", "2"}, {"Animation", "on"}, {"Vectors", "on"}}) {
            std::unique_ptr<CPostDataRenderSelectionDlg> page(MakePage());
            QVERIFY(!page->IsModified());
            page->ShowViewRange();
            QVERIFY(!page->IsModified());
            DRIVE(userdriver::Set(page.get(), choice.control, choice.value));
            QVERIFY2(page->IsModified(), qPrintable(choice.control));
            page->VectorCombo(0)->setCurrentIndex(1);
            QVERIFY(page->OnApplyButton());
            QVERIFY(!page->IsModified());
        }
    }

    // Enter stores the choice into the data and leaves the view options alone.
    void enterStoresTheChoiceOnly() {
        std::unique_ptr<CPostDataRenderSelectionDlg> page(MakePage());
        page->VectorCombo(0)->setCurrentIndex(0);
        page->VectorCombo(1)->setCurrentIndex(4);
        page->StyleRadio(2)->setChecked(true);
        QTest::keyClick(page.get(), Qt::Key_Return);
        QCOMPARE(doc->m_pPostData->m_vectorComponentX, -1);
        QCOMPARE(doc->m_pPostData->m_vectorComponentY, 3);
        QCOMPARE(doc->m_viewOptions.m_resultStyle, 0);
        QVERIFY(views.calls.empty());
    }

    // Animation mode shows the bar and plays once Apply has returned, even when the page is
    // gone by then; the steps are walked and the start step shown again at the end.
    void animationModeRunsAfterTheHandlerReturns() {
        auto* page = MakePage();
        QPointer<CPostDataRenderSelectionDlg> alive(page);
        page->AnimationCheck()->setChecked(true);
        page->FrameDelayEdit()->setText("0.001");
        page->StartStepCombo()->setCurrentIndex(1);
        QVERIFY(page->OnApplyButton());
        QCOMPARE(doc->m_viewOptions.m_animationMode, 1);
        QVERIFY(!doc->m_bBusy.IsSet()); // not yet running
        delete page;
        QVERIFY(!alive);
        QTRY_VERIFY(std::count(views.calls.begin(), views.calls.end(), "redraw") >= 4);
        QVERIFY(!doc->m_bBusy.IsSet());
        QCOMPARE(views.calls.front(), std::string("bar on"));
        QCOMPARE(doc->m_pPostData->m_firstStep, 1);
        QCOMPARE(doc->m_viewOptions.m_animationStopped, 1);
    }

    // Selected Prop. MinMax: Apply colours by the range of the materials shown (material 1,
    // 2 to 3), not by the component's (2 to 9) nor the hidden material's.
    void selectedPropertyRangeIsTheShownMaterials() {
        static TestPostMesh mesh = [] {
            TestPostMesh m = TestPostMesh::Simple(3, 0);
            m.properties = {{1, true}, {2, false}};
            m.nodeProperties = {{1, {1}}, {2, {1}}, {3, {2}}};
            return m;
        }();
        postProcessor::CPostData& d = *doc->m_pPostData;
        d.Clear();
        d.SetMesh(mesh.View());
        d.AddStep({"step 1", 1, 0.01});
        const int k = d.AddComponent(0, 1, 1, "|B|");
        for (auto [id, value] : {std::pair{1, 2.0f}, {2, 3.0f}, {3, 9.0f}}) {
            d.SetValue(id, 1, k, value);
            d.UpdateMaterialRange(id, k, value);
        }
        d.UpdateComponentRange(k);
        d.ResetAnimationRange();
        std::unique_ptr<CPostDataRenderSelectionDlg> page(MakePage());
        page->findChild<QCheckBox*>("1216")->setChecked(false);
        page->findChild<QCheckBox*>("1221")->setChecked(true);
        page->VectorCombo(0)->setCurrentIndex(1);
        QVERIFY(page->OnApplyButton());
        QCOMPARE(std::make_pair(d.m_rangeMin, d.m_rangeMax), std::make_pair(2.0f, 3.0f));
        QCOMPARE(page->findChild<QLineEdit*>("1118")->text(), QString("2"));
        QCOMPARE(page->findChild<QLineEdit*>("1119")->text(), QString("3"));
    }

    // Without a user range the view colours each step by that step's own range: the page's
    // Max follows it frame by frame, and a page closed meanwhile is never called again.
    void colourRangeFollowsTheAnimation() {
        auto* page = MakePage();
        QPointer<CPostDataRenderSelectionDlg> alive(page);
        QCOMPARE(page->MaxEdit()->text(), QString("13"));
        page->AnimationCheck()->setChecked(true);
        page->FrameDelayEdit()->setText("0.001");
        QVERIFY(page->OnApplyButton());
        std::vector<std::pair<QString, QString>> seen; // the page's Max, the view's
        int frames = 0;
        doc->AddAnimationFrameListener(&seen, [&] {
            float max = 0, min = 0;
            QVERIFY(CMeshDraw::LegendRange(*doc->m_pPostData, 1, max, min));
            if (alive)
                seen.emplace_back(alive->MaxEdit()->text(), COverlapPage::FormatNumber(max));
            if (++frames == 2)
                delete alive.data(); // closed while the animation runs
        });
        QTRY_VERIFY(frames >= 4 && doc->m_viewOptions.m_animationStopped == 1 && !doc->m_bBusy.IsSet());
        doc->RemoveAnimationFrameListener(&seen);
        QVERIFY(!alive);
        QCOMPARE(seen.size(), size_t(2));
        QCOMPARE(seen[0], std::make_pair(QString("13"), QString("13")));
        QCOMPARE(seen[1], std::make_pair(QString("23"), QString("23")));
    }
};

QTEST_MAIN(PostRenderPageTest)
#include "PostRenderPageTest.moc"
