// Every page of the two panels, and every dialog a page opens, shows each value in its own
// control: each field the user can reach is given a value of its own (every other box flipped),
// taken, and the form opened again shows exactly what was taken; Apply and OK pressed there
// without a change leave the saved file byte for byte, and so does Cancel after any change (every
// button of every page pressed, the dialog it opens and each dialog that one opens cancelled,
// Apply left as lit as it was). A page switched to another mode (linear, nonlinear) leaves
// nothing of the mode it left in the file. Every row of every item list, picked as the user
// picks it, shows its own item, and no list shows one column's words again in another; a field
// edited beside a list redraws the row chosen alone. A cell no number reads, refused by Apply or
// OK, leaves its row chosen; a field no number reads is refused with a word and changes nothing; every button that
// stages or commits (row actions, Apply, OK), on every page and every dialog a page opens, stops
// where it refuses such a value, in every mode a choice switches on. Lists a page chooses from may
// be empty (no time evolutions): an untouched Apply still keeps the file. A stored choice is never shown as none, and every
// control is switched on by some walked model (a row of `kModelKinds`) or named as walked
// elsewhere. A page added to the panels is walked without a word here; a dialog a page opens
// joins by a row of `kOpeners`, one the main frame opens by a row of `kFrameDialogs`.

#include "analysis/TimeEvolution.h"
#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/PageRegistration.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "common/gui/OverlapPage.h"
#include "mesh/MeshData.h"
#include "meshsetup/Expansion.h"
#include "meshsetup/ModelAutoMesh.h"
#include "meshsetup/ModelGeometry.h"
#include "platform/RecordingPlatform.h"
#include "PanelWindow.h"
#include "results/PostOutput.h"
#include "sources/CircuitEdit.h"
#include "sources/CoilFieldSource.h"
#include "sources/FieldSource.h"
#include "sources/MagnetFieldSource.h"
#include "sources/MaterialSet.h"
#include "sources/MeshFieldSources.h"
#include "sources/Network.h"
#include "view/ViewOptions.h"
#include "view/gui/ColorMapDlg.h"
#include "view/gui/ViewOptionsDlg.h"

#include "FormWalk.h"
#include "PageDriver.h"
#include "PageTestHelpers.h"
#include "StandInRun.h"
#include "UserDriver.h"

#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

using namespace formwalk;

namespace {

// A page's button that opens a dialog of item values: the page (first-panel kind, or editor
// kind of the second panel), the button, and controls the walk leaves as they are.
struct Opener {
    int panelKind;
    int editorKind;
    const char* button;
    std::vector<pagetest::Entry> first = {}; // what the page is given (and applied) before
    QStringList leave = {};
    int analysisType = analysis::ANALYSIS_TRANSIENT;
    int row = -1; // the row of the list `button` whose choice opens the dialog, if not a button
    // Buttons the Cancel walk presses after the values are varied (a file saved, a row
    // deleted), the first row of each grid chosen first: what the dialog stages before OK.
    QStringList beforeCancel = {};
};

const Opener kOpeners[] = {
    {0, EDITOR_VOLUME_MATERIAL, "More ..."},
    {0, EDITOR_VOLUME_MATERIAL, "More ...", {{"Is nonlinear", true}, {"B-H curve", 0}}},
    {0, EDITOR_SURFACE_MATERIAL, "More...", {{"Type", "3."}, {"Thickness [m]", "0.5"}}},
    // OK clears the TP-EEC box while there are no time correction steps.
    {PANEL_ANALYSIS, 0, "Calculation steps...", {}, {"Simplified TP-EEC"}},
    {PANEL_ANALYSIS, 0, "Initial conditions..."},
    {PANEL_ANALYSIS, 0, "Solver settings..."},
    {PANEL_ANALYSIS, 0, "Formulation settings..."},
    {PANEL_ANALYSIS, 0, "Steady state...", {}, {}, analysis::ANALYSIS_STEADY_STATE},
    // The form above the directions is what Add and Edit take, not a stored value.
    {PANEL_BOUNDARY, 0, "Cyclic cond.", {},
     {"Type", "Antisymmetry", "X", "Y", "Z", "Angle (deg)", "Pitch (m)", "Separate Angle(deg)"}},
    {PANEL_OUTPUT_FILE, 0, "Define  integration", {{"Integral B", true}}},
    // The list shows a line id typed in once Update or OK takes it: the loop keeps its nodes.
    {PANEL_OUTPUT_FILE, 0, "Define loops", {{"Magnetic fluxes [Wb.]", true}},
     {"defined by nodes", "defined by line sequences", "defined by surface sequences"}},
    {PANEL_OUTPUT_FILE, 0, "Define surfaces", {{"Total curents [A]", true}}},
    {PANEL_OUTPUT_FILE, 0, "Define domains", {{"Nodal force [N]", true}}},
    {PANEL_OUTPUT_FILE, 0, "Iron loss constants", {{"Iron loss", 1}}},
    // Choosing a switch element opens its dialog.
    {PANEL_NETWORK, 0, "Network elements list", {}, {}, analysis::ANALYSIS_TRANSIENT, 1},
};

// Dialogs walked only by Cancel: they take nothing without a file or rows of their own.
const Opener kCancelOnlyOpeners[] = {
    {0, EDITOR_FIELD_SOURCE + int(fieldSource::SOURCE_MAGNET), "Set Distributed...", {{"Input type", 1}}, {},
     analysis::ANALYSIS_TRANSIENT, -1, {"Delete", "Save in file"}},
};

bool OpenDialog(QWidget* page, const Opener& opener) { return OpenBy(page, opener.button, opener.row); }

// Controls of a page that start something rather than show a value, by page kind.
const QMap<int, QStringList> kLeave = {
    {EDITOR_BH_CURVE, {"Add last point"}}, // a point added on Apply
};

// Lists the walks do not compare: what the mesh holds rather than a value of the item (the
// surface a source is given joins the mesh's surfaces on Apply), and a file's details, kept
// only while their file is written, which the walk switches off and on (the choice sweep walks
// them with every file on).
const QStringList kUncompared = {"Surface material properties", "Outputted files details"};

// Lists whose columns may repeat one another: a motion has no details beyond its kind, which
// its Details column repeats.
const QStringList kEchoesAllowed = {"Motions"};

// What the page shows of its item.
Values ItemValues(QWidget* page) {
    Values values = Read(page);
    for (const QString& name : kUncompared)
        for (auto it = values.begin(); it != values.end();)
            it = it.key().startsWith(name + " #") ? values.erase(it) : std::next(it);
    return values;
}

// What the lists leave empty: time steps (with corrections), a network of two elements (the second a switch), a
// circuit of two field sources and one power source.
void Populate(CTOLVDoc& doc) {
    using namespace externalCircuitConnection;
    // The sources refer to time evolution 1.
    if (std::none_of(doc.m_timeEvolutions.begin(), doc.m_timeEvolutions.end(), [](const auto& t) { return t->m_timeId == 1; })) {
        doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        doc.m_timeEvolutions.back()->m_timeId = 1;
    }
    // Three B-H curves, so that the three axes of a material can name curves of their own.
    for (listEdit::CListEdit curves(doc, listEdit::LIST_BH_CURVES); curves.Count() < 3;)
        curves.Add(0);
    CTable steps;
    steps.SetRow(0, 4, 0.0025);
    doc.m_stepAndInit.m_pSteps = steps;
    doc.m_stepAndInit.m_nCorrect = 2;
    doc.m_stepAndInit.m_nBack = 1;
    const int kinds[2] = {NET_R, NET_SWITCH};
    for (int e = 0; e < 2; ++e) {
        auto element = std::make_unique<CExternalConnectionNetworkElement>();
        element->m_kind = kinds[e];
        element->m_id = 11 + e;
        element->m_startNode = 21 + e;
        element->m_endNode = 31 + e;
        element->m_value1 = 1.5 + e;
        element->m_value2 = 4.25 + e;
        if (kinds[e] == NET_SWITCH) {
            element->m_cycle = 0.125;
            element->m_phaseOp = 1;
            element->m_timeId = 1;
            element->m_switchTimes = {{0.5, 0.75}, {1.25, 1.5}};
            element->m_switchCount = 2;
        }
        doc.m_network.m_elements.push_back(std::move(element));
    }
    int inCircuit = 0;
    for (const auto& source : doc.m_fieldSources.m_sources)
        if (source->m_type <= fieldSource::SOURCE_ELMCUR && inCircuit < 2) {
            CThreeInt entry;
            entry.m_first = source->m_seriesNo;
            AddCircuitSeries(doc.m_circuit, entry);
            ++inCircuit;
        }
    // A part in each source made of mesh parts, a material in each magnet.
    using namespace fieldSource;
    for (const auto& source : doc.m_fieldSources.m_sources) {
        CFieldSourceMeshFieldElement part;
        part.m_matId = 1;
        part.m_surfaceIds = {2, 3, 4, 5};
        part.m_current = 6.5;
        part.m_sigma = 7.25;
        if (auto* e = dynamic_cast<CFieldSourceELMCUR*>(source.get()))
            e->m_parts.push_back(part);
        else if (auto* p = dynamic_cast<CFieldSourcePHICOIL*>(source.get()))
            p->m_parts.push_back(part);
        else if (auto* m = dynamic_cast<CFieldSourceMAGNET*>(source.get())) {
            // A magnet's page shows the first evolution for one it does not know.
            m->m_timeId = 1;
            CFieldSourceMagnetElement material;
            material.m_matId = 1;
            material.m_m = {0.5, 1.5, 2.5};
            m->m_materials.push_back(material);
            m->m_distribution.m_id = 1;
            m->m_distribution.SetRowWithId(0, 14, 0.25, 0.5, 0.75);
            m->m_distribution.SetRowWithId(1, 15, 1.25, 1.5, 1.75);
        }
    }
    // A motion moves along every axis and turns; a surface source has a surface.
    for (CMotion& motion : doc.m_motions.m_motions) {
        motion.m_xTimeId = motion.m_yTimeId = motion.m_zTimeId = motion.m_phiTimeId = 1;
        motion.m_rotation = 1;
    }
    for (const auto& source : doc.m_fieldSources.m_sources)
        if (auto* s = dynamic_cast<CFieldSourceSUFCUR*>(source.get()))
            s->m_surfaceMatId = 2;
        else if (auto* e = dynamic_cast<CFieldSourceEPOTSUF*>(source.get()))
            e->m_surfaceMatId = 2;
    // An expansion stores its plane and system only with a layer.
    expansion::CExpansion& stack = doc.m_geometry.m_expansion;
    stack.m_layers.assign(1, expansion::CExpansionLayer());
    stack.m_zDivisions.assign(1, expansion::CExpansionZDivision());
    stack.m_zDivisions[0].m_divisions = 2;
    stack.m_zDivisions[0].m_zEnd = 0.5;
    stack.m_baseZ = 0.25;
    // A plate is refused without a thickness; the nonlinear factors hold values of their own.
    for (const auto& material : doc.m_materials.m_materials)
        if (auto* surface = dynamic_cast<CMaterialPropertySurface*>(material.get())) {
            surface->m_thickness = 0.5;
            surface->m_agarwal = 0.25;
            surface->m_kFactor = 1.5;
        }
    // A region of reduced potential 2, so that a coil has a potential other than the first to show.
    if (doc.m_materials.GetVolumeMaterialCount() > 0) {
        CMaterialPropertyVolume* region = doc.m_materials.GetVolumeMaterial(0);
        region->m_reducedPotential = 1;
        region->m_potentialNo = 2;
    }
    // A flux loop through nodes, one of them taken the other way round.
    postProcessor::CPostOutputLoop loop;
    loop.m_nodeCount = 3;
    loop.m_nodeIds[0] = -5;
    loop.m_nodeIds[1] = 6;
    loop.m_nodeIds[2] = 7;
    doc.m_postOutput.m_loops.push_back(loop);
    doc.m_postOutput.m_loopReadOption = 0;
    CExternalConnectionCircuitPowerSource supply;
    supply.m_timeId = doc.m_timeEvolutions.empty() ? 1 : doc.m_timeEvolutions.front()->m_timeId;
    supply.m_initialCurrent = 0.75;
    if (inCircuit > 0)
        AddCircuitSupply(doc.m_circuit, supply);
    // The page sets both matrix modes at once; a file may hold two of their own.
    if (inCircuit == 2) {
        doc.m_circuit.m_inductanceMode = 0;
        doc.m_circuit.m_inductances = {1e-3, 2e-3, 3e-3};
        doc.m_circuit.m_resistanceMode = 1;
        doc.m_circuit.m_resistances = {0.5, 0.25};
    }
}

struct Panels {
    platform::RecordingPlatform rec;
    StrayDialogs dialogs;
    CTOLVDoc doc;
    NoViews views;
    QWidget window;
    CPanelView* panel;
    CSecondPanelView* second;

    // `adjust` makes the model, once saveable, one of another kind; such a model is compared by
    // its sections, as it cannot be saved without files of its own.
    explicit Panels(int analysisType, const std::function<void(CTOLVDoc&)>& adjust = {}) {
        RegisterPanelPages();
        doc.SetViews(&views);
        doc.OnNewDocument();
        doc.m_simulation.m_analysisType = analysisType;
        FillLists(doc);
        Populate(doc);
        const testsupport::PanelPair shown = testsupport::ShowPanels(window, doc, {1500, 950});
        panel = shown.panel;
        second = shown.second;
        Saved(); // made saveable once, before the first look
        if (adjust) {
            adjust(doc);
            sectionsOnly = true;
        }
        rec.messages.clear();
    }
    ~Panels() {
        second->ShowItem(EDITOR_NONE, 0);
        panel->ShowPanel(PANEL_NONE);
        doc.SetViews(nullptr);
    }
    Panels(const Panels&) = delete;
    Panels& operator=(const Panels&) = delete;

    bool sectionsOnly = false;
    std::string Saved() { return sectionsOnly ? userdriver::SavedInput(doc) : pagetest::Saved(doc, rec); }

    // Shows the page afresh (another page in between); null where the kind shows none.
    COverlapPage* Open(int panelKind, int editorKind, int index) {
        if (panelKind) {
            panel->ShowPanel(PANEL_NONE);
            panel->ShowPanel(panelKind);
            return panel->Page();
        }
        second->ShowItem(EDITOR_NONE, 0);
        second->ShowItem(editorKind, index);
        return second->Page();
    }
};

// True when the page shows a control of that name, enabled or not.
bool Shown(QWidget* page, const QString& name) {
    for (QWidget* w : page->findChildren<QWidget*>())
        if (w->isVisibleTo(page) && testsupport::sweepdetail::NameOf(w) == name)
            return true;
    return false;
}

// The page of the opener's item with the opener's first entries given, when it then shows the
// opener's button; else nullptr. `problem` names an entry that could not be given.
COverlapPage* OpenAtButton(Panels& p, const Opener& opener, int index, QString& problem) {
    COverlapPage* page = p.Open(opener.panelKind, opener.editorKind, index);
    if (!page || (!opener.first.empty() && !Shown(page, opener.first.front().name)))
        return nullptr;
    for (const pagetest::Entry& entry : opener.first)
        if (problem = pagetest::Give(page, entry); !problem.isEmpty())
            return nullptr;
    return Shown(page, opener.button) ? page : nullptr;
}

bool ForcedApply(COverlapPage* page) {
    page->SetModified(true);
    return pagetest::PressApply(page);
}

// Calls `at` for each panel page and each item of each editor (one where its list is empty),
// the items counted on a model `adjust` makes.
using PageAt = std::function<void(int panelKind, int editorKind, int index, const QString& what)>;
void EachPageItem(const std::function<void(CTOLVDoc&)>& adjust, const PageAt& at) {
    for (int kind : CPanelView::RegisteredKinds())
        at(kind, 0, 0, QString("panel page %1").arg(kind));
    for (int kind : CSecondPanelView::RegisteredKinds()) {
        int items = 0;
        {
            Panels p(analysis::ANALYSIS_TRANSIENT, adjust);
            items = std::max(CSecondPanelView::ListSize(p.doc, kind), 1);
        }
        for (int index = 0; index < items; ++index)
            at(0, kind, index, QString("editor %1 of item %2").arg(kind).arg(index));
    }
}

// The page shown afresh on a model of its own, in the mode the walk chose.
using Reopen = std::function<COverlapPage*(Panels&)>;

// Runs `act` on every page (each panel page, each item of each editor), each on a model of its
// own, as it opens and again switched to each choice that switches on a grid it keeps off.
void EveryPage(const std::function<void(Panels& p, COverlapPage* page, const QString& what, const Reopen& reopen)>& act,
               const std::function<void(CTOLVDoc&)>& adjust = {}) {
    auto onPage = [&](int panelKind, int editorKind, int index, const QString& what) {
        QList<ChoiceRow> modes;
        {
            Panels p(analysis::ANALYSIS_TRANSIENT, adjust);
            if (COverlapPage* page = p.Open(panelKind, editorKind, index))
                act(p, page, what, [=](Panels& q) { return q.Open(panelKind, editorKind, index); });
        }
        {
            Panels p(analysis::ANALYSIS_TRANSIENT, adjust);
            if (COverlapPage* page = p.Open(panelKind, editorKind, index))
                EachChoiceSwitchingOn(page, [&modes](ChoiceRow mode, const QList<QWidget*>& on) {
                    if (std::any_of(on.begin(), on.end(), [](QWidget* w) { return qobject_cast<CTableCtrl*>(w); }))
                        modes << mode;
                });
        }
        for (const ChoiceRow& mode : modes) {
            const Reopen reopen = [=](Panels& q) -> COverlapPage* {
                COverlapPage* page = q.Open(panelKind, editorKind, index);
                QWidget* control = page ? ValueControls(page).value(mode.control) : nullptr;
                if (!control)
                    return nullptr;
                ChooseRow(control, mode.row);
                return page;
            };
            Panels p(analysis::ANALYSIS_TRANSIENT, adjust);
            if (COverlapPage* page = reopen(p))
                act(p, page, what + QString(", \"%1\" row %2").arg(testsupport::sweepdetail::NameOf(ValueControls(page).value(mode.control))).arg(mode.row),
                    reopen);
        }
    };
    EachPageItem(adjust, onPage);
}

// Runs `act` on the dialog each row of `kOpeners` opens, for each item of its page.
void EveryOpenedDialog(const std::function<void(Panels& p, QDialog* d, const QString& what)>& act) {
    for (const Opener& opener : kOpeners) {
        Panels p(opener.analysisType);
        const int items = opener.panelKind ? 1 : CSecondPanelView::ListSize(p.doc, opener.editorKind);
        for (int index = 0; index < items; ++index) {
            const QString what = QString("%1 of item %2").arg(opener.button).arg(index);
            QString problem;
            COverlapPage* page = OpenAtButton(p, opener, index, problem);
            QVERIFY2(problem.isEmpty(), qPrintable(what + ": " + problem));
            if (!page)
                continue;
            pagetest::WhenModal<QDialog>([&](QDialog* d) {
                act(p, d, what);
                if (d->isVisible())
                    d->reject();
            });
            QVERIFY2(OpenDialog(page, opener), qPrintable(what + ": no button"));
        }
        QVERIFY2(p.dialogs.stray.isEmpty(), qPrintable("dialogs no step expected: " + p.dialogs.stray.join(", ")));
    }
}

// Runs `check` on every page with an Apply (each panel page, each item of each editor), that
// Apply its commit, and on every dialog a page opens (`kOpeners`), its OK the commit; each page on
// a model of its own. `page` tells the two apart.
using FormCheck = std::function<void(Panels& p, QWidget* form, const std::function<bool()>& commit, bool page,
                                     const QString& what)>;
void EveryCommittedForm(const FormCheck& check) {
    EveryPage([&](Panels& p, COverlapPage* page, const QString& what, const Reopen&) {
        if (page->ApplyButton())
            check(p, page, [page] { return ForcedApply(page); }, true, what);
    });
    if (QTest::currentTestFailed())
        return;
    EveryOpenedDialog([&](Panels& p, QDialog* d, const QString& what) {
        check(p, d, [d] { return pagetest::PressOk(d); }, false, what);
    });
}

// Every committed form given what `refuse` types: fails on each problem it names, and when no
// form refused at all (the walk reached nothing).
using RefusalCheck = std::function<int(Panels& p, QWidget* form, const std::function<bool()>& commit, bool page,
                                       QStringList* problems)>;
void EveryFormRefuses(const char* kind, const RefusalCheck& refuse) {
    QStringList problems;
    int refusals = 0;
    EveryCommittedForm([&](Panels& p, QWidget* form, const std::function<bool()>& commit, bool page, const QString& what) {
        QStringList found;
        refusals += refuse(p, form, commit, page, &found);
        for (const QString& line : found)
            problems << what + ": " + line;
    });
    if (QTest::currentTestFailed())
        return;
    qInfo("%d refusals of a %s", refusals, kind);
    QVERIFY2(refusals > 0, qPrintable(QString("no %1 refused").arg(kind)));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
}

// The choices (combo boxes, lists of numbered choices) that show no row chosen: a stored value
// the page does not know.
QStringList Unchosen(QWidget* page) {
    QStringList names;
    for (QWidget* w : ValueControls(page)) {
        auto* combo = qobject_cast<QComboBox*>(w);
        auto* list = qobject_cast<QListWidget*>(w);
        if (!w->isEnabled())
            continue;
        if ((combo && combo->count() > 0 && combo->currentIndex() < 0) || (list && ChoiceList(list) && list->currentRow() < 0))
            names << testsupport::sweepdetail::NameOf(w);
    }
    return names;
}

QString Lines(const QStringList& lines) { return lines.join("\n  "); }

// The first line where two saved files part.
QString Difference(const std::string& before, const std::string& after) {
    const QStringList a = QString::fromStdString(before).split('\n'), b = QString::fromStdString(after).split('\n');
    for (int i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            return QString("line %1: \"%2\" became \"%3\"").arg(i + 1).arg(i < a.size() ? a[i] : "").arg(i < b.size() ? b[i] : "");
    return "no line";
}

// The view's switches, each given the other value than its neighbour's.
const std::vector<int CViewOptions::*> kViewSwitches = {
    &CViewOptions::m_showElements,   &CViewOptions::m_showEdges,         &CViewOptions::m_showNodes,
    &CViewOptions::m_showCoils,      &CViewOptions::m_showPoints,        &CViewOptions::m_showLines,
    &CViewOptions::m_showSurfaces,   &CViewOptions::m_showExpansion,     &CViewOptions::m_perspective,
    &CViewOptions::m_shading,        &CViewOptions::m_whiteBackground,   &CViewOptions::m_showScale,
    &CViewOptions::m_showColourScale, &CViewOptions::m_showAxes,         &CViewOptions::m_showElementLabels,
    &CViewOptions::m_showNodeLabels, &CViewOptions::m_renderMode};

QString ViewSwitches(const CViewOptions& o) {
    QStringList values;
    for (int CViewOptions::*member : kViewSwitches)
        values << QString::number(o.*member);
    return values.join(' ') + QString(" transparency %1").arg(double(o.m_transparency));
}

// Models of another kind, on which the pages named (first-panel kinds, editor kinds) show or
// switch on controls the walked model leaves off.
struct ModelKind {
    const char* name;
    std::function<void(CTOLVDoc&)> adjust;
    std::vector<int> panelKinds;
    std::vector<int> editorKinds = {};
    bool everyPage = false; // every page, the kinds above aside
};

// A far boundary of `type` about a centre whose three values differ.
void FarBoundary(CTOLVDoc& doc, int type) {
    doc.m_boundary.m_farBoundaryType = type;
    doc.m_boundary.m_beCenterX = 0.25;
    doc.m_boundary.m_beCenterY = 0.5;
    doc.m_boundary.m_beCenterZ = 0.75;
}

const ModelKind kModelKinds[] = {
    // A mesh read from a file has the page of its file, unit and distance judge in place of the
    // block mesh page.
    {"mesh read from a file", [](CTOLVDoc& doc) { doc.m_geometry.m_inputMeshFile = mesh::MFF_NUBRA; }, {PANEL_MESH_SOURCE}},
    // A deforming mesh and thin elements switch on what a material and a coil take of them, and
    // the positions of the global motion.
    {"deforming mesh with thin elements",
     [](CTOLVDoc& doc) {
         doc.m_simulation.m_motionType = analysis::MOTION_MESH_DEFORM;
         doc.m_calcOptions.m_thinElement = 1;
     },
     {PANEL_GLOBAL_MOTION}, {EDITOR_VOLUME_MATERIAL, EDITOR_FIELD_SOURCE + int(fieldSource::SOURCE_COIL)}},
    // A slide motion counts the meshes read; an AC analysis has a slip.
    {"slide motion of a mesh read from a file",
     [](CTOLVDoc& doc) {
         doc.m_simulation.m_motionType = analysis::MOTION_SLIDE;
         doc.m_geometry.m_inputMeshFile = mesh::MFF_NUBRA;
     },
     {PANEL_MESH_SOURCE}},
    // A global motion whose id no motion has: the slip is still the user's to set.
    {"AC analysis",
     [](CTOLVDoc& doc) {
         doc.m_simulation.m_analysisType = analysis::ANALYSIS_AC;
         CMotionGlobal global;
         global.m_id = 97;
         doc.m_motions.m_globalMotions = {global};
     },
     {PANEL_GLOBAL_MOTION}},
    // Each format a mesh file can have is shown and taken: the last one too.
    {"VINTA mesh read from a file", [](CTOLVDoc& doc) { doc.m_geometry.m_inputMeshFile = mesh::MFF_VINTA; }, {PANEL_MESH_SOURCE}},
    // The far boundary one row before Infinite, which the walk moves to, switching the centre on;
    // the three centre values differ, so that one shown in another's field changes the file.
    {"far boundary before infinite", [](CTOLVDoc& doc) { FarBoundary(doc, FAR_NEUMANN); }, {PANEL_BOUNDARY}},
    {"infinite far boundary", [](CTOLVDoc& doc) { FarBoundary(doc, FAR_INFINITE); }, {PANEL_BOUNDARY}},
    // B-H curves whose ids are not their list positions (2, 5, 9), the materials naming them by
    // id: a curve chosen in a list is stored by its id, not by its row.
    {"B-H curves numbered apart from their rows",
     [](CTOLVDoc& doc) {
         std::map<int, int> renumbered;
         auto& curves = doc.m_materials.m_bhCurves;
         for (std::size_t i = 0; i < curves.size(); ++i) {
             const int id = i < 3 ? std::array{2, 5, 9}[i] : 10 + int(i);
             renumbered[curves[i]->m_id] = id;
             curves[i]->m_id = id;
         }
         auto follow = [&renumbered](int& id) {
             if (const auto it = renumbered.find(id); it != renumbered.end())
                 id = it->second;
         };
         for (const auto& m : doc.m_materials.m_materials) {
             follow(m->m_bhCurveId);
             if (auto* v = dynamic_cast<CMaterialPropertyVolume*>(m.get()))
                 for (int* axis : {&v->m_bhCurveIdX, &v->m_bhCurveIdY, &v->m_bhCurveIdZ})
                     follow(*axis);
         }
     },
     {}, {EDITOR_VOLUME_MATERIAL, EDITOR_SURFACE_MATERIAL}},
    // Lists a page chooses from left empty: its choice hidden or off, an Apply without a
    // change keeps what the item names there.
    // (A motion is refused without an evolution to drive it: there is none. A source whose
    // page offers none chooses none; a magnet, which must name one, keeps the one it names.)
    {"model without time evolutions",
     [](CTOLVDoc& doc) {
         doc.m_timeEvolutions.clear();
         doc.m_motions.m_motions.clear();
         for (const auto& source : doc.m_fieldSources.m_sources)
             if (auto* s = dynamic_cast<fieldSource::CFieldSourceSUFCUR*>(source.get()))
                 s->m_timeId = 0;
             else if (auto* e = dynamic_cast<fieldSource::CFieldSourceEPOTSUF*>(source.get()))
                 e->m_timeId = 0;
             else if (!dynamic_cast<fieldSource::CFieldSourceMAGNET*>(source.get()))
                 source->m_timeId = 0;
     },
     {}, {}, true},
    {"model without coordinate systems", [](CTOLVDoc& doc) { doc.m_coords.resize(1); }, {}, {}, true},
    {"model without B-H curves", [](CTOLVDoc& doc) { doc.m_materials.m_bhCurves.clear(); }, {}, {}, true},
};

// A network holding an element of every kind its Type list offers (a TR element has no entry
// there), each with values of its own, an equation its lines.
void EveryNetworkKind(CTOLVDoc& doc) {
    using namespace externalCircuitConnection;
    for (int kind = NET_FEM; kind <= NET_VR; ++kind) {
        auto element = std::make_unique<CExternalConnectionNetworkElement>();
        element->m_kind = kind;
        element->m_id = 40 + kind;
        element->m_startNode = 60 + kind;
        element->m_endNode = 80 + kind;
        element->m_value1 = 1 + kind;
        element->m_value2 = 0.5 + kind;
        if (kind == NET_EQ) {
            element->SetEquationLine(0, "V = 2*I");
            element->m_equationLineCount = 1;
        }
        doc.m_network.m_elements.push_back(std::move(element));
    }
}

// The model whose item lists are picked row by row: a network of every kind, and a coil of
// elements of two kinds, so that its element list shows rows too.
void ItemListModel(CTOLVDoc& doc) {
    EveryNetworkKind(doc);
    for (const auto& source : doc.m_fieldSources.m_sources)
        if (auto* coil = dynamic_cast<fieldSource::CCoilFieldSource*>(source.get()))
            for (int kind : {fieldSource::COIL_LOOP, fieldSource::COIL_DIPO})
                coil->m_elements.push_back(std::make_unique<fieldSource::CCoilElem>(kind));
}

// Models on which every button of every page is pressed and each dialog it opens cancelled.
struct CancelModel {
    const char* name;
    std::function<void(CTOLVDoc&)> adjust;
};

const CancelModel kCancelModels[] = {
    {"transient model", {}},
    // Divisions split by ratios of their own, so that the block mesh page asks for them.
    {"block mesh divided by ratios",
     [](CTOLVDoc& doc) {
         CModelAutoMesh& blocks = doc.m_geometry.m_autoMesh;
         blocks.m_divisions[0][1] = -2;
         blocks.m_divisions[2][1] = -1;
         blocks.m_ratios = {1.5, 2.5, 0.75};
     }},
};

// Data rows "<model>, boxes <pattern>" for each model of a table and each box pattern.
template <class Model, std::size_t N>
void ModelRows(const Model (&models)[N]) {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("pattern");
    for (int row = 0; row < int(N); ++row)
        for (int pattern : {0, 1})
            QTest::addRow("%s, boxes %d", models[row].name, pattern) << row << pattern;
}

// A page whose mode (linear or nonlinear, a kind) decides which members the file holds: `other`
// puts the item in the other mode, giving that mode's members values of their own where `rich`;
// `to` switches the page to the mode kept.
struct ModeSwitch {
    const char* name;
    int editorKind;
    std::function<void(CTOLVDoc&, int index, bool rich)> other;
    std::vector<pagetest::Entry> to;
};

const ModeSwitch kModeSwitches[] = {
    {"volume material made linear", EDITOR_VOLUME_MATERIAL,
     [](CTOLVDoc& doc, int index, bool rich) {
         CMaterialPropertyVolume* m = doc.m_materials.GetVolumeMaterial(index);
         if (!m)
             return;
         m->m_nonlinear = 1;
         m->m_bhCurveId = doc.m_materials.m_bhCurves.front()->m_id;
         if (!rich)
             return;
         m->m_bhMuAniso = 1;
         m->m_bhCurveIdX = doc.m_materials.m_bhCurves[0]->m_id;
         m->m_bhCurveIdY = doc.m_materials.m_bhCurves[1]->m_id;
         m->m_bhCurveIdZ = doc.m_materials.m_bhCurves[2]->m_id;
         m->m_packing = 1;
         m->m_packingFactor = 0.75;
         m->m_packingDirection.m_z = 1.0;
     },
     {{"Is nonlinear", false}}},
};

// A dialog the main frame opens outside the panels: made on the document and shown, its values
// taken by `commit`; `model` is what it edits, as text.
struct FrameDialog {
    const char* name;
    std::function<std::unique_ptr<QDialog>(CTOLVDoc&)> make;
    std::function<bool(QDialog*)> commit;
    std::function<QString(const CTOLVDoc&)> model;
};

const FrameDialog kFrameDialogs[] = {
    // Modeless with an Apply of its own, kept by the view, which tells it what there is to show.
    {"view options",
     [](CTOLVDoc& doc) -> std::unique_ptr<QDialog> {
         auto d = std::make_unique<CViewOptionsDlg>(&doc.m_viewOptions, &doc);
         d->m_bHasMesh = 1;
         d->m_bHasResults = 1;
         d->LoadFromOptions();
         return d;
     },
     [](QDialog* d) { return static_cast<CViewOptionsDlg*>(d)->Apply(); },
     [](const CTOLVDoc& doc) { return ViewSwitches(doc.m_viewOptions); }},
    // Stores on Close; it has no OK.
    {"colour map", [](CTOLVDoc& doc) -> std::unique_ptr<QDialog> { return std::make_unique<CColorMapDlg>(doc.m_colourMap); },
     [](QDialog* d) { return pagetest::Press(d, "Close") && !d->isVisible(); },
     [](const CTOLVDoc& doc) { return QString::number(doc.m_colourMap); }},
};

} // namespace

class FormShowSweepTest : public QObject {
    Q_OBJECT

    // The pages each walk took values on and showed again, first panel and item editors apart.
    static inline std::set<int> s_panelsWalked, s_editorsWalked;
    // Per page ("panel page 25", "editor 232"), each control shown and whether any walk found
    // it on: one never on was never given a value.
    static inline QMap<QString, QMap<QString, bool>> s_controlsOn;

    static void NoteControls(QWidget* page, int panelKind, int editorKind) {
        QMap<QString, bool>& on = s_controlsOn[panelKind ? QString("panel page %1").arg(panelKind) : QString("editor %1").arg(editorKind)];
        for (QWidget* w : ValueControls(page)) {
            auto* edit = qobject_cast<QLineEdit*>(w);
            if (edit && edit->isReadOnly())
                continue;
            bool& seen = on[testsupport::sweepdetail::NameOf(w)];
            seen = seen || w->isEnabled();
        }
    }

    // Opened afresh, an Apply without a change keeps the file; then given values of its own in
    // two rounds, each taken and shown again when the page opens again. A page without Apply (a
    // list whose box takes effect at once) is given its values and opened again. `what` names
    // the page.
    static void WalkPage(Panels& p, int panelKind, int editorKind, int index, int pattern, const QString& what) {
        for (int round : {pattern, 1 - pattern}) {
            COverlapPage* page = p.Open(panelKind, editorKind, index);
            if (!page)
                return;
            const QStringList unchosen = round == pattern ? Unchosen(page) : QStringList();
            QVERIFY2(unchosen.isEmpty(), qPrintable(what + ": a stored choice shown as none: " + unchosen.join(", ")));
            const QStringList echoed = EchoedColumns(page, kEchoesAllowed);
            QVERIFY2(echoed.isEmpty(), qPrintable(what + ": " + Lines(echoed)));
            if (page->ApplyButton()) {
                const std::string saved = p.Saved();
                // The model holds nothing a page may refuse: a refusal here is a value shown in a
                // neighbour's control (an axis of a coordinate system no longer square).
                QVERIFY2(ForcedApply(page), qPrintable(what + ": Apply without a change refused: " +
                                                       QString::fromStdString(p.rec.LastText())));
                QVERIFY2(p.Saved() == saved, qPrintable(what + ": Apply without a change changed the file:\n" +
                                                        Difference(saved, p.Saved())));
            }
            NoteControls(page, panelKind, editorKind);
            QList<Change> changes = Vary(page, round, kLeave.value(panelKind + editorKind));
            NoteControls(page, panelKind, editorKind);
            QString why;
            if (page->ApplyButton() && page->ApplyButton()->isEnabled())
                QVERIFY2(Commit(page, changes, p.rec, [page] { return pagetest::PressApply(page); }, &why),
                         qPrintable(what + ": " + why));
            const Values taken = ItemValues(page);
            page = p.Open(panelKind, editorKind, index);
            QVERIFY2(page, qPrintable(what + ": not shown again"));
            const QStringList moved = Differences(taken, ItemValues(page));
            QVERIFY2(moved.isEmpty(), qPrintable(what + " opened again:\n  " + Lines(moved)));
            (panelKind ? s_panelsWalked : s_editorsWalked).insert(panelKind ? panelKind : editorKind);
        }
    }

    // The same for a dialog the page opens through `opener.button`, the page applied after it.
    static void WalkDialog(Panels& p, const Opener& opener, int index, int pattern, const QString& what, int* walked) {
        for (int round : {pattern, 1 - pattern}) {
            COverlapPage* page = p.Open(opener.panelKind, opener.editorKind, index);
            if (!page || !Shown(page, opener.button))
                return;
            for (const pagetest::Entry& entry : opener.first)
                if (const QString problem = pagetest::Give(page, entry); !problem.isEmpty())
                    QFAIL(qPrintable(what + ": " + problem));
            if (page->ApplyButton() && page->ApplyButton()->isEnabled())
                QVERIFY2(pagetest::PressApply(page), qPrintable(what + ": Apply refused: " +
                                                                QString::fromStdString(p.rec.LastText())));
            ++*walked;
            const std::string saved = p.Saved();
            bool closed = false;
            QStringList echoed;
            pagetest::WhenModal<QDialog>([&](QDialog* d) {
                echoed = EchoedColumns(d, kEchoesAllowed);
                closed = pagetest::PressOk(d);
            });
            QVERIFY2(OpenDialog(page, opener), qPrintable(what + ": no button"));
            QVERIFY2(echoed.isEmpty(), qPrintable(what + ": " + Lines(echoed)));
            QVERIFY2(closed, qPrintable(what + ": OK without a change refused: " + QString::fromStdString(p.rec.LastText())));
            if (page->ApplyButton())
                QVERIFY(ForcedApply(page));
            QVERIFY2(p.Saved() == saved, qPrintable(what + ": OK without a change changed the file:\n" +
                                                    Difference(saved, p.Saved())));

            QString why = "not opened";
            Values taken;
            pagetest::WhenModal<QDialog>([&](QDialog* d) {
                QList<Change> changes = Vary(d, round, opener.leave);
                if (Commit(d, changes, p.rec, [d] { return pagetest::PressOk(d); }, &why))
                    why.clear();
                taken = Read(d);
            });
            QVERIFY(OpenDialog(page, opener));
            QVERIFY2(why.isEmpty(), qPrintable(what + ": " + why));
            if (page->ApplyButton() && page->ApplyButton()->isEnabled())
                QVERIFY2(pagetest::PressApply(page), qPrintable(what + ": Apply refused: " +
                                                                QString::fromStdString(p.rec.LastText())));
            page = p.Open(opener.panelKind, opener.editorKind, index);
            // (The same item chosen again.)
            for (const pagetest::Entry& entry : opener.first)
                if (const QString problem = pagetest::Give(page, entry); !problem.isEmpty())
                    QFAIL(qPrintable(what + " again: " + problem));
            QStringList moved{"not opened again"};
            pagetest::WhenModal<QDialog>([&](QDialog* d) { moved = Differences(taken, Read(d)); });
            QVERIFY(OpenDialog(page, opener));
            QVERIFY2(moved.isEmpty(), qPrintable(what + " opened again:\n  " + Lines(moved)));
        }
    }

private slots:
    // The walks below go over the kinds registered, so the pages are registered before any.
    void initTestCase() { RegisterPanelPages(); }

    void everyPageShowsWhatItTook_data() {
        QTest::addColumn<int>("analysisType");
        QTest::addColumn<int>("pattern");
        for (int pattern : {0, 1}) {
            QTest::addRow("transient, boxes %d", pattern) << int(analysis::ANALYSIS_TRANSIENT) << pattern;
            QTest::addRow("electrostatic, boxes %d", pattern) << 4 << pattern;
            QTest::addRow("current flow, boxes %d", pattern) << 5 << pattern;
        }
    }
    // Each page on a document of its own: a page that changes an id leaves the others alone.
    void everyPageShowsWhatItTook() {
        QFETCH(int, analysisType);
        QFETCH(int, pattern);
        for (int kind : CPanelView::RegisteredKinds()) {
            Panels p(analysisType);
            WalkPage(p, kind, 0, 0, pattern, QString("panel page %1").arg(kind));
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(p.dialogs.stray.isEmpty(), qPrintable("dialogs no step expected: " + p.dialogs.stray.join(", ")));
        }
        for (int kind : CSecondPanelView::RegisteredKinds())
            for (int index = 0;; ++index) {
                Panels p(analysisType);
                // (An item of its own, not of a list, has no size.)
                if (index >= std::max(CSecondPanelView::ListSize(p.doc, kind), 1))
                    break;
                WalkPage(p, 0, kind, index, pattern, QString("editor %1 of item %2").arg(kind).arg(index));
                if (QTest::currentTestFailed())
                    return;
                QVERIFY2(p.dialogs.stray.isEmpty(), qPrintable("dialogs no step expected: " + p.dialogs.stray.join(", ")));
            }
    }

    void pagesShowWhatTheyTookOnOtherModels_data() {
        ModelRows(kModelKinds);
    }
    void pagesShowWhatTheyTookOnOtherModels() {
        QFETCH(int, row);
        QFETCH(int, pattern);
        const ModelKind& model = kModelKinds[row];
        const std::vector<int> panelKinds = model.everyPage ? CPanelView::RegisteredKinds() : model.panelKinds;
        const std::vector<int> editorKinds = model.everyPage ? CSecondPanelView::RegisteredKinds() : model.editorKinds;
        for (int kind : panelKinds) {
            Panels p(analysis::ANALYSIS_TRANSIENT, model.adjust);
            WalkPage(p, kind, 0, 0, pattern, QString("panel page %1 of a %2").arg(kind).arg(model.name));
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(p.dialogs.stray.isEmpty(), qPrintable("dialogs no step expected: " + p.dialogs.stray.join(", ")));
        }
        for (int kind : editorKinds) {
            int items = 0;
            for (int index = 0;; ++index) {
                Panels p(analysis::ANALYSIS_TRANSIENT, model.adjust);
                // (An item of its own, not of a list, has no size.)
                if (index >= (model.everyPage ? std::max(CSecondPanelView::ListSize(p.doc, kind), 1)
                                              : CSecondPanelView::ListSize(p.doc, kind)))
                    break;
                ++items;
                WalkPage(p, 0, kind, index, pattern, QString("editor %1 of item %2 of a %3").arg(kind).arg(index).arg(model.name));
                if (QTest::currentTestFailed())
                    return;
                QVERIFY2(p.dialogs.stray.isEmpty(), qPrintable("dialogs no step expected: " + p.dialogs.stray.join(", ")));
            }
            QVERIFY2(items > 0, qPrintable(QString("no item for editor %1 of a %2").arg(kind).arg(model.name)));
        }
    }

    // Every page was walked but those that need results or hold no value of their own.
    void theWalkReachedEveryPage() {
        const std::set<int> notWalked{PANEL_POST_VIEW_SELECTION, PANEL_POST_PLOT, PANEL_OUTPUT_PLOT,
                                      PANEL_MOTION_PLOT, PANEL_POST_FILES};
        QStringList missed;
        for (int kind : CPanelView::RegisteredKinds())
            if (!notWalked.count(kind) && !s_panelsWalked.count(kind))
                missed << QString("panel page %1").arg(kind);
        for (int kind : CSecondPanelView::RegisteredKinds())
            if (!s_editorsWalked.count(kind))
                missed << QString("editor %1").arg(kind);
        QVERIFY(!CPanelView::RegisteredKinds().empty());
        QVERIFY2(missed.isEmpty(), qPrintable("never walked: " + missed.join(", ")));
        // Controls no walked model switches on: each wants a model kind that does.
        // (The forms of a chosen row are walked by the row-action sweep: a coil's element, a
        // mesh source's part, a magnet's orders.)
        std::set<QString> neverOn;
        for (const char* name : {"Cnt. X[m]", "Cnt. Y[m]", "Cnt. Z[m]", "Coordinate system", "Current [A]", "Element kind",
                                 "Radius [m]", "W Ax.[m]", "W Rad.[m]"})
            neverOn.insert(QString("editor %1: %2").arg(EDITOR_FIELD_SOURCE + int(fieldSource::SOURCE_COIL)).arg(name));
        for (int source : {fieldSource::SOURCE_ELMCUR, fieldSource::SOURCE_SDEFCOIL, fieldSource::SOURCE_PHICOIL})
            for (int k = 1; k <= 4; ++k)
                neverOn.insert(QString("editor %1: Surface %2").arg(EDITOR_FIELD_SOURCE + source).arg(k));
        for (const char* name : {"Angle", "No. poles", "Orders"})
            neverOn.insert(QString("editor %1: %2").arg(EDITOR_FIELD_SOURCE + int(fieldSource::SOURCE_MAGNET)).arg(name));
        QStringList off;
        for (auto page = s_controlsOn.begin(); page != s_controlsOn.end(); ++page)
            for (auto control = page->begin(); control != page->end(); ++control)
                if (!control.value() && !neverOn.count(page.key() + ": " + control.key()))
                    off << page.key() + ": " + control.key();
        QVERIFY2(off.isEmpty(), qPrintable("never on in a walk (add a row to kModelKinds):\n  " + off.join("\n  ")));
    }

    void everyDialogShowsWhatItTook_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("pattern");
        for (int row = 0; row < int(std::size(kOpeners)); ++row)
            for (int pattern : {0, 1})
                QTest::addRow("%s of %d, boxes %d", kOpeners[row].button,
                              kOpeners[row].panelKind + kOpeners[row].editorKind, pattern)
                    << row << pattern;
    }
    void everyDialogShowsWhatItTook() {
        QFETCH(int, row);
        QFETCH(int, pattern);
        const Opener& opener = kOpeners[row];
        Panels p(opener.analysisType);
        const int items = opener.panelKind ? 1 : CSecondPanelView::ListSize(p.doc, opener.editorKind);
        int walked = 0;
        for (int index = 0; index < items; ++index) {
            WalkDialog(p, opener, index, pattern, QString("%1 of item %2").arg(opener.button).arg(index), &walked);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(walked > 0, "no page showed the button");
        QVERIFY2(p.dialogs.stray.isEmpty(), qPrintable("dialogs no step expected: " + p.dialogs.stray.join(", ")));
    }

    void cancelLeavesPageAndFile_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("pattern");
        const int openers = int(std::size(kOpeners));
        for (int row = 0; row < openers + int(std::size(kCancelOnlyOpeners)); ++row)
            for (int pattern : {0, 1}) {
                const Opener& o = row < openers ? kOpeners[row] : kCancelOnlyOpeners[row - openers];
                QTest::addRow("%s of %d, boxes %d", o.button, o.panelKind + o.editorKind, pattern) << row << pattern;
            }
    }
    // Every dialog given values of its own (and what it stages before OK) and cancelled leaves
    // the page's controls and, applied, the saved file as they were; and OK without a change
    // takes nothing the page shows but has not applied.
    void cancelLeavesPageAndFile() {
        QFETCH(int, row);
        QFETCH(int, pattern);
        const int openers = int(std::size(kOpeners));
        const Opener& opener = row < openers ? kOpeners[row] : kCancelOnlyOpeners[row - openers];
        Panels p(opener.analysisType);
        const int items = opener.panelKind ? 1 : CSecondPanelView::ListSize(p.doc, opener.editorKind);
        const QTemporaryDir folder;
        const QString file = folder.filePath("staged.txt");
        int walked = 0;
        for (int index = 0; index < items; ++index) {
            const QString what = QString("%1 of item %2").arg(opener.button).arg(index);
            QString problem;
            COverlapPage* page = OpenAtButton(p, opener, index, problem);
            QVERIFY2(problem.isEmpty(), qPrintable(what + ": " + problem));
            if (!page)
                continue;
            if (page->ApplyButton() && page->ApplyButton()->isEnabled())
                QVERIFY2(pagetest::PressApply(page), qPrintable(what + ": Apply refused: " +
                                                                QString::fromStdString(p.rec.LastText())));
            ++walked;
            const std::string saved = p.Saved();
            const Values shown = ItemValues(page);
            const bool lit = ApplyLit(page);
            QString why = "not opened";
            pagetest::WhenModal<QDialog>([&](QDialog* d) {
                Vary(d, pattern, opener.leave);
                for (CTableCtrl* grid : d->findChildren<CTableCtrl*>())
                    if (grid->GetItemCount() > 0)
                        grid->SelectRow(0);
                for (const QString& button : opener.beforeCancel) {
                    p.rec.paths.push_back(file.toStdString());
                    if (!pagetest::Press(d, button))
                        why = "no button " + button;
                }
                if (why == "not opened") {
                    // (A dialog without a Cancel of its own, one whose Cancel leaves a row's edit,
                    // is closed as by its title bar's button.)
                    pagetest::Press(d, "Cancel");
                    if (d->isVisible())
                        d->reject();
                    why.clear();
                }
            });
            QVERIFY2(OpenDialog(page, opener), qPrintable(what + ": no button"));
            QVERIFY2(why.isEmpty(), qPrintable(what + ": " + why));
            // (A dialog opened by choosing a row leaves that row chosen.)
            const QStringList moved = opener.row < 0 ? Differences(shown, ItemValues(page)) : QStringList();
            QVERIFY2(moved.isEmpty(), qPrintable(what + ": cancelled, the page shows\n  " + Lines(moved)));
            QVERIFY2(ApplyLit(page) == lit, qPrintable(what + ": cancelled, Apply " + (lit ? "went out" : "lit")));
            if (page->ApplyButton())
                QVERIFY(ForcedApply(page));
            QVERIFY2(p.Saved() == saved, qPrintable(what + ": cancelled, the file changed:\n" + Difference(saved, p.Saved())));

            // The page given values of its own, not applied: OK without a change in the dialog
            // stores none of them.
            if (opener.row >= 0 || !opener.beforeCancel.isEmpty())
                continue;
            Vary(page, pattern, opener.leave + kLeave.value(opener.panelKind + opener.editorKind));
            auto* button = pagetest::Named<QAbstractButton>(page, opener.button);
            if (!button || !button->isEnabled() || !button->isVisibleTo(page))
                continue;
            // (A choice that takes effect at once, as the iron loss kind, is stored already.)
            const std::string varied = p.Saved();
            bool closed = false;
            pagetest::WhenModal<QDialog>([&](QDialog* d) { closed = pagetest::PressOk(d); });
            button->click();
            if (!closed)
                continue; // (the page's values leave the dialog nothing it may take)
            // What the item holds shows once the page, its values dropped, opens again.
            page->SetModified(false);
            page = p.Open(opener.panelKind, opener.editorKind, index);
            if (page->ApplyButton())
                QVERIFY2(ForcedApply(page), qPrintable(what + ": after OK, the item refused as it stands: " +
                                                       QString::fromStdString(p.rec.LastText())));
            p.rec.messages.clear();
            QVERIFY2(p.Saved() == varied, qPrintable(what + ": OK stored the page's values not applied:\n" +
                                                     Difference(varied, p.Saved())));
        }
        QVERIFY2(walked > 0, "no page showed the button");
        QVERIFY2(p.dialogs.stray.isEmpty(), qPrintable("dialogs no step expected: " + p.dialogs.stray.join(", ")));
    }

    void everyPageDialogCancelled_data() {
        ModelRows(kCancelModels);
    }
    // Every button of every page (results pages too), as the page stands and with every box
    // ticked and applied: a dialog it opens, given values of its own, its staging buttons
    // pressed and the dialogs it opens walked the same way and cancelled, then cancelled itself,
    // leaves the page's controls and, applied, the saved file as they were.
    void everyPageDialogCancelled() {
        QFETCH(int, row);
        QFETCH(int, pattern);
        const CancelModel& model = kCancelModels[row];
        QStringList problems;
        int dialogs = 0;
        // The page shown afresh, its boxes ticked and applied where `ticked`.
        auto open = [&](Panels& p, int panelKind, int editorKind, int index, bool ticked) -> COverlapPage* {
            COverlapPage* page = p.Open(panelKind, editorKind, index);
            if (!page || !ticked)
                return page;
            QList<Change> changes;
            for (QWidget* w : ValueControls(page))
                if (auto* box = qobject_cast<QCheckBox*>(w); box && box->isEnabled() && !box->isChecked()) {
                    box->click();
                    changes << Change{box, {}, -1};
                }
            QString why;
            if (page->ApplyButton() && page->ApplyButton()->isEnabled() &&
                !Commit(page, changes, p.rec, [page] { return pagetest::PressApply(page); }, &why))
                return nullptr;
            p.rec.messages.clear();
            return page;
        };
        auto buttons = [](COverlapPage* page) {
            QList<QPointer<QAbstractButton>> found;
            for (const QPointer<QAbstractButton>& b : ActionButtons(page))
                if (b != page->ApplyButton())
                    found << b;
            return found;
        };
        auto walk = [&](int panelKind, int editorKind, int index, const QString& what) {
            for (bool ticked : {false, true}) {
                int count = 0;
                {
                    Panels p(analysis::ANALYSIS_TRANSIENT, model.adjust);
                    if (COverlapPage* page = open(p, panelKind, editorKind, index, ticked))
                        count = int(buttons(page).size());
                }
                for (int nth = 0; nth < count; ++nth) {
                    Panels p(analysis::ANALYSIS_TRANSIENT, model.adjust);
                    COverlapPage* page = open(p, panelKind, editorKind, index, ticked);
                    const QList<QPointer<QAbstractButton>> found = page ? buttons(page) : QList<QPointer<QAbstractButton>>();
                    if (nth >= found.size() || !found[nth]->isEnabled())
                        continue;
                    QAbstractButton* button = found[nth];
                    const QString where = QString("%1%2, \"%3\"").arg(what, ticked ? " (boxes ticked)" : "", button->text());
                    const std::string saved = p.Saved();
                    const Values shown = ItemValues(page);
                    const bool lit = ApplyLit(page);
                    QStringList inner;
                    if (!IfModal([button] { button->click(); },
                                 [&](QDialog* d) { CancelWalk(d, pattern, {}, &inner); }))
                        continue;
                    ++dialogs;
                    for (const QString& line : inner)
                        problems << where + ": " + line;
                    if (const QStringList moved = Differences(shown, ItemValues(page)); !moved.isEmpty())
                        problems << where + ": cancelled, the page shows\n  " + Lines(moved);
                    if (ApplyLit(page) != lit)
                        problems << where + ": cancelled, Apply " + (lit ? "went out" : "lit");
                    if (page->ApplyButton() && !ForcedApply(page))
                        problems << where + ": cancelled, Apply refused: " + QString::fromStdString(p.rec.LastText());
                    else if (p.Saved() != saved)
                        problems << where + ": cancelled, the file changed:\n  " + Difference(saved, p.Saved());
                    if (!p.dialogs.stray.isEmpty())
                        problems << where + ": dialogs no step expected: " + p.dialogs.stray.join(", ");
                }
            }
        };
        EachPageItem(model.adjust, walk);
        QVERIFY2(dialogs > 0, "no page opened a dialog");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // Every row of every item list of every page (a list page's items, a network's elements,
    // one of every kind), picked as the user picks it: the page shows no stored choice as none, a
    // dialog the pick opens, walked and cancelled, leaves Apply as lit as it was, and the editor
    // it opens shows that row's item (rows of other items show other values).
    void everyItemListRowShowsItsOwnItem() {
        QStringList problems;
        int picked = 0, editors = 0;
        auto walk = [&](Panels& p, COverlapPage* page, const QString& what) {
            for (const QString& line : EchoedColumns(page, kEchoesAllowed))
                problems << what + ": " + line;
            for (QAbstractItemView* list : ItemLists(page)) {
                const QStringList rows = Rows(list);
                QMap<QString, QString> rowOfEditor; // what an editor showed, and the row it was opened by
                for (int r = 0; r < rows.size(); ++r) {
                    const QString where = QString("%1, \"%2\" row \"%3\"").arg(what, testsupport::sweepdetail::NameOf(list), rows[r]);
                    const bool lit = ApplyLit(page);
                    QStringList inner;
                    const bool dialog = IfModal([&] { ClickRow(list, r); }, [&](QDialog* d) { CancelWalk(d, 0, {}, &inner); });
                    ++picked;
                    for (const QString& line : inner)
                        problems << where + ": " + line;
                    if (dialog && ApplyLit(page) != lit)
                        problems << where + ": the dialog it opened cancelled, Apply " + (lit ? "went out" : "lit");
                    if (const QStringList unchosen = Unchosen(page); !unchosen.isEmpty())
                        problems << where + ": a stored choice shown as none: " + unchosen.join(", ");
                    // (A list whose rows the page acts on opens no editor.)
                    COverlapPage* editor = p.second->Page();
                    if (!editor || editor == page)
                        continue;
                    ++editors;
                    for (const QString& line : EchoedColumns(editor, kEchoesAllowed))
                        problems << where + ", its editor: " + line;
                    const Values shown = ItemValues(editor);
                    QStringList lines;
                    for (auto it = shown.begin(); it != shown.end(); ++it)
                        lines << it.key() + " = " + it.value();
                    const QString key = lines.join("\n");
                    if (rowOfEditor.contains(key) && rowOfEditor[key] != rows[r])
                        problems << where + ": its editor shows what row \"" + rowOfEditor[key] + "\" showed";
                    rowOfEditor.insert(key, rows[r]);
                }
            }
            if (!p.dialogs.stray.isEmpty())
                problems << what + ": dialogs no step expected: " + p.dialogs.stray.join(", ");
        };
        for (int kind : CPanelView::RegisteredKinds()) {
            Panels p(analysis::ANALYSIS_TRANSIENT, ItemListModel);
            if (COverlapPage* page = p.Open(kind, 0, 0))
                walk(p, page, QString("panel page %1").arg(kind));
        }
        for (int kind : CSecondPanelView::RegisteredKinds()) {
            Panels p(analysis::ANALYSIS_TRANSIENT, ItemListModel);
            for (int index = 0; index < std::max(CSecondPanelView::ListSize(p.doc, kind), 1); ++index)
                if (COverlapPage* page = p.Open(0, kind, index))
                    walk(p, page, QString("editor %1 of item %2").arg(kind).arg(index));
        }
        QVERIFY2(picked > 0 && editors > 0, "no item list, or none opened an editor");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // On every editor of a list of items with IDs, the ID of the next item typed into an item's
    // ID field and applied is refused or taken with a word: never taken in silence, which would
    // leave two items behind one ID without the user knowing.
    // (Motions may share an ID: the file reads them back as they are.)
    void anIdAnotherItemHasIsNeverTakenSilently() {
        const std::set<int> notTold{EDITOR_MOTION};
        static const QRegularExpression idName("(^|\\s)ID$");
        auto idField = [](QWidget* page) -> QLineEdit* {
            for (QWidget* w : ValueControls(page))
                if (auto* edit = qobject_cast<QLineEdit*>(w);
                    edit && edit->isEnabled() && !edit->isReadOnly() && testsupport::sweepdetail::NameOf(w).contains(idName))
                    return edit;
            return nullptr;
        };
        // Two items of every kind a list offers, each of an ID of its own.
        auto twice = [](CTOLVDoc& doc) { FillLists(doc); };
        QStringList problems;
        int checked = 0;
        for (int kind : CSecondPanelView::RegisteredKinds()) {
            if (notTold.count(kind))
                continue;
            // The items the editor shows with an ID field, and their IDs.
            QList<QPair<int, QString>> ids;
            {
                Panels p(analysis::ANALYSIS_TRANSIENT, twice);
                for (int index = 0; index < CSecondPanelView::ListSize(p.doc, kind); ++index)
                    if (COverlapPage* page = p.Open(0, kind, index))
                        if (QLineEdit* field = idField(page))
                            ids << qMakePair(index, field->text());
            }
            for (int k = 0; k < int(ids.size()); ++k) {
                const auto [index, own] = ids[k];
                const QString other = ids[(k + 1) % ids.size()].second;
                if (other == own)
                    continue;
                Panels p(analysis::ANALYSIS_TRANSIENT, twice);
                COverlapPage* page = p.Open(0, kind, index);
                QLineEdit* field = idField(page);
                const QString what = QString("editor %1 of item %2, \"%3\" given %4 (item %5's)")
                                         .arg(kind).arg(index).arg(testsupport::sweepdetail::NameOf(field), other)
                                         .arg(ids[(k + 1) % ids.size()].first);
                if (!page->ApplyButton())
                    continue;
                ++checked;
                Type(field, other);
                p.rec.messages.clear();
                const bool taken = ForcedApply(page);
                if (p.rec.messages.empty())
                    problems << what + (taken ? ": taken without a word" : ": refused without a word");
            }
        }
        qInfo("%d items given another's ID", checked);
        QVERIFY2(checked > 0, "no editor of a list with IDs");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // In every grid the user types in, on every page and every dialog a page opens, a cell no
    // number reads refused by Apply or OK leaves its row chosen, not the row chosen before.
    void aRefusedCellLeavesItsRowChosen() {
        EveryFormRefuses("cell", [](Panels& p, QWidget* form, const std::function<bool()>& commit, bool, QStringList* found) {
            return RefusedCellsChooseTheirRow(form, p.rec, commit, found);
        });
    }

    // In every field that shows a number, on every page and every dialog a page opens, text no
    // number reads is refused by Apply or OK with a word, and changes nothing in the file.
    void aFieldNoNumberReadsIsRefusedAndChangesNothing() {
        EveryFormRefuses("field", [](Panels& p, QWidget* form, const std::function<bool()>& commit, bool page, QStringList* found) {
            return RefusedFieldsChangeNothing(form, p.rec, commit,
                                              page ? std::function<std::string()>([&p] { return p.Saved(); })
                                                   : std::function<std::string()>(),
                                              found);
        });
    }

    // On every page and every dialog a page opens (by a button, at any depth, or by a row of a
    // list), every button that commits or stages something (row actions, Apply, OK) pressed with
    // a field or cell no number reads stops where it refuses: the form stays open and as it was,
    // and no further box or dialog follows. A button carrying a list's chosen row over does
    // nothing with none chosen.
    // (On each model of `kCancelModels`: a block mesh divided by ratios lets its ratios be set.)
    void aRefusalStopsEveryButton_data() {
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(kCancelModels)); ++row)
            QTest::addRow("%s", kCancelModels[row].name) << row;
    }
    void aRefusalStopsEveryButton() {
        QFETCH(int, row);
        const CancelModel& model = kCancelModels[row];
        QStringList problems;
        int refusals = 0;
        auto walk = [&](Panels& p, QWidget* form, bool nested, const QString& what) {
            refusals += RefusalsStopEveryButton(form, p.rec, what, &problems, nested);
            if (!p.dialogs.stray.isEmpty())
                problems << what + ": dialogs no step expected: " + p.dialogs.stray.join(", ");
            p.dialogs.stray.clear();
        };
        // Each dialog a page's button opens walked on a page of its own, as the page opened.
        EveryPage(
            [&](Panels& p, COverlapPage* page, const QString& what, const Reopen& reopen) {
                walk(p, page, false, what);
                const int count = int(ActionButtons(page).size());
                for (int nth = 0; nth < count; ++nth) {
                    Panels fresh(analysis::ANALYSIS_TRANSIENT, model.adjust);
                    COverlapPage* again = reopen(fresh);
                    const QList<QPointer<QAbstractButton>> buttons = again ? ActionButtons(again) : QList<QPointer<QAbstractButton>>();
                    if (nth >= buttons.size() || !buttons[nth]->isEnabled() || buttons[nth] == again->ApplyButton())
                        continue;
                    IfModal([&] { ClickClosingMenus(buttons[nth]); },
                            [&](QDialog* d) { walk(fresh, d, true, what); });
                }
            },
            model.adjust);
        EveryOpenedDialog([&](Panels& p, QDialog* d, const QString& what) { walk(p, d, true, what); });
        if (QTest::currentTestFailed())
            return;
        qInfo("%d refusals", refusals);
        for (const QString& line : problems)
            qInfo("%s", qPrintable(line));
        QVERIFY2(refusals > 0, "nothing refused");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // On every page, the middle row of each item list picked and each field given a value of its
    // own (Update pressed where the list has one): that row shows it, no other row changes.
    void anEditedFieldRedrawsItsOwnRowAlone() {
        QStringList problems;
        int lists = 0;
        auto walk = [&](int panelKind, int editorKind, int index, const QString& what) {
            Panels p(analysis::ANALYSIS_TRANSIENT, ItemListModel);
            if (COverlapPage* page = p.Open(panelKind, editorKind, index)) {
                QStringList found;
                lists += EditedFieldsRedrawTheirRowAlone(page, &found);
                for (const QString& line : found)
                    problems << what + ": " + line;
            }
        };
        EachPageItem(ItemListModel, walk);
        qInfo("%d lists edited", lists);
        QVERIFY2(lists > 0, "no item list beside a form");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    void aModeSwitchLeavesNothingOfTheOtherMode_data() {
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(kModeSwitches)); ++row)
            QTest::addRow("%s", kModeSwitches[row].name) << row;
    }
    // An item switched through its page to another mode and applied is saved the same whatever
    // the members of the mode it left held: none of them is left in the file.
    void aModeSwitchLeavesNothingOfTheOtherMode() {
        QFETCH(int, row);
        const ModeSwitch& mode = kModeSwitches[row];
        int items = 0;
        {
            Panels p(analysis::ANALYSIS_TRANSIENT);
            items = std::max(CSecondPanelView::ListSize(p.doc, mode.editorKind), 1);
        }
        int walked = 0;
        for (int index = 0; index < items; ++index) {
            std::string saved[2];
            bool shown = true;
            for (bool rich : {false, true}) {
                const QString what = QString("item %1%2").arg(index).arg(rich ? ", its other mode's members set" : "");
                Panels p(analysis::ANALYSIS_TRANSIENT, [&](CTOLVDoc& doc) { mode.other(doc, index, rich); });
                COverlapPage* page = p.Open(0, mode.editorKind, index);
                QVERIFY2(page, qPrintable(what + ": no page"));
                // (Items of another kind the editor shows, as a surface material.)
                if (!(shown = Shown(page, mode.to.front().name)))
                    break;
                for (const pagetest::Entry& entry : mode.to)
                    if (const QString problem = pagetest::Give(page, entry); !problem.isEmpty())
                        QFAIL(qPrintable(what + ": " + problem));
                QVERIFY2(ForcedApply(page), qPrintable(what + ": Apply refused: " + QString::fromStdString(p.rec.LastText())));
                saved[rich] = p.Saved();
            }
            if (!shown)
                continue;
            ++walked;
            QVERIFY2(saved[0] == saved[1], qPrintable(QString("item %1: the file keeps the mode left:\n  ").arg(index) +
                                                      Difference(saved[0], saved[1])));
        }
        QVERIFY2(walked > 0, "no item showed the switch");
    }

    void frameDialogsShowWhatTheyTook_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("pattern");
        for (int row = 0; row < int(std::size(kFrameDialogs)); ++row)
            for (int pattern : {0, 1})
                QTest::addRow("%s, boxes %d", kFrameDialogs[row].name, pattern) << row << pattern;
    }
    // Opened on a model whose values differ from their neighbours', taken without a change, the
    // model stays; given values of its own, the dialog opened again shows them.
    void frameDialogsShowWhatTheyTook() {
        QFETCH(int, row);
        QFETCH(int, pattern);
        const FrameDialog& dialog = kFrameDialogs[row];
        Panels p(analysis::ANALYSIS_TRANSIENT);
        for (std::size_t i = 0; i < kViewSwitches.size(); ++i)
            p.doc.m_viewOptions.*kViewSwitches[i] = int(i % 2);
        p.doc.m_viewOptions.m_transparency = 0.25f;
        p.doc.m_colourMap = 2;
        for (int round : {pattern, 1 - pattern}) {
            const QString what = QString("%1, round %2").arg(dialog.name).arg(round);
            const QString model = dialog.model(p.doc);
            std::unique_ptr<QDialog> d = dialog.make(p.doc);
            d->show();
            QVERIFY2(dialog.commit(d.get()), qPrintable(what + ": refused without a change"));
            QVERIFY2(dialog.model(p.doc) == model, qPrintable(what + ": taken without a change, \"" + model +
                                                               "\" became \"" + dialog.model(p.doc) + "\""));
            d = dialog.make(p.doc);
            d->show();
            QList<Change> changes = Vary(d.get(), round);
            QString why;
            QDialog* shown = d.get();
            QVERIFY2(Commit(shown, changes, p.rec, [&] { return dialog.commit(shown); }, &why), qPrintable(what + ": " + why));
            const Values taken = Read(shown);
            d = dialog.make(p.doc);
            d->show();
            const QStringList moved = Differences(taken, Read(d.get()));
            QVERIFY2(moved.isEmpty(), qPrintable(what + " opened again:\n  " + Lines(moved)));
        }
    }

    // The pages of loaded results keep their options while they are shown: the options dialog
    // opened again shows what it took.
    void resultPageDialogsShowWhatTheyTook() {
        StandInResults run;
        QVERIFY(run.Run(4));
        RegisterPanelPages();
        StrayDialogs dialogs;
        CPanelView panel(&run.doc);
        panel.resize(600, 900);
        panel.show();
        int walked = 0;
        for (int kind : {PANEL_POST_PLOT, PANEL_OUTPUT_PLOT, PANEL_MOTION_PLOT}) {
            panel.ShowPanel(kind);
            COverlapPage* page = panel.Page();
            if (!page || !pagetest::Named(page, "Options..."))
                continue;
            ++walked;
            for (int round : {0, 1}) {
                const QString what = QString("options of panel page %1, round %2").arg(kind).arg(round);
                QString why = "not opened";
                Values taken;
                pagetest::WhenModal<QDialog>([&](QDialog* d) {
                    QList<Change> changes = Vary(d, round);
                    if (Commit(d, changes, run.rec, [d] { return pagetest::PressOk(d); }, &why))
                        why.clear();
                    taken = Read(d);
                });
                QVERIFY(pagetest::Press(page, "Options..."));
                QVERIFY2(why.isEmpty(), qPrintable(what + ": " + why));
                QStringList moved{"not opened again"};
                pagetest::WhenModal<QDialog>([&](QDialog* d) { moved = Differences(taken, Read(d)); });
                QVERIFY(pagetest::Press(page, "Options..."));
                QVERIFY2(moved.isEmpty(), qPrintable(what + " opened again:\n  " + Lines(moved)));
            }
        }
        QVERIFY(walked > 0);
        panel.ShowPanel(PANEL_NONE);
        QVERIFY2(dialogs.stray.isEmpty(), qPrintable("dialogs no step expected: " + dialogs.stray.join(", ")));
    }
};

QTEST_MAIN(FormShowSweepTest)
#include "FormShowSweepTest.moc"
