// The materials, field sources, circuit and network pages of the panel views, by kind. A page joins by adding its registration here.

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/PageRegistration.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "sources/gui/BHCurvePage.h"
#include "sources/gui/CircuitDlg.h"
#include "sources/gui/CoilPage.h"
#include "sources/gui/MagnetPage.h"
#include "sources/gui/MaterialPages.h"
#include "sources/gui/MeshSourcePages.h"
#include "sources/gui/NetworkDlg.h"

namespace {

// The editor of a field source of `type`.
template <class Page>
void RegisterSourceEditor(int type) {
    // Editors are looked up by one integer, so a field source's key is the base
    // EDITOR_FIELD_SOURCE plus its source type. The lambda captures nothing: `Page` is fixed by
    // the template argument and the type is already in the key.
    CSecondPanelView::RegisterEditor(int(EDITOR_FIELD_SOURCE) + type, [](CTOLVDoc& doc, int, int index) -> COverlapPage* {
        return new Page(doc, index);
    });
}

} // namespace

// Two registries are filled here: CPanelView gets whole panels, CSecondPanelView gets editors that
// open one list entry by its index. What is registered is a factory, so no page is built until it
// is called.
void RegisterSourcePages() {
    CPanelView::RegisterPage(PANEL_CIRCUIT, [](CTOLVDoc& doc, int, CPanelView&) -> COverlapPage* {
        return new CExternalConnectionCircuitDlg(doc.m_circuit, &doc);
    });
    CPanelView::RegisterPage(PANEL_NETWORK, [](CTOLVDoc& doc, int, CPanelView&) -> COverlapPage* {
        return new CExternalConnectionNetworkDlg(doc.m_network, &doc);
    });
    CSecondPanelView::RegisterEditor(EDITOR_BH_CURVE, [](CTOLVDoc& doc, int, int index) -> COverlapPage* {
        return new CMaterialBHDataDlg(doc, index);
    });
    CSecondPanelView::RegisterEditor(EDITOR_VOLUME_MATERIAL, [](CTOLVDoc& doc, int, int index) -> COverlapPage* {
        return new CMaterialVolumeDlg(doc, index);
    });
    CSecondPanelView::RegisterEditor(EDITOR_SURFACE_MATERIAL, [](CTOLVDoc& doc, int, int index) -> COverlapPage* {
        return new CMaterialSurfaceDlg(doc, index);
    });
    // Permittivity and conductivity share one dialog class; the last constructor argument tells
    // them apart, 0 here and 1 for conductivity.
    CSecondPanelView::RegisterEditor(EDITOR_MATERIAL_PERMITTIVITY, [](CTOLVDoc& doc, int, int index) -> COverlapPage* {
        return new CMaterialElectrostaticsDlg(doc, index, 0);
    });
    CSecondPanelView::RegisterEditor(EDITOR_MATERIAL_CONDUCTIVITY, [](CTOLVDoc& doc, int, int index) -> COverlapPage* {
        return new CMaterialElectrostaticsDlg(doc, index, 1);
    });
    RegisterSourceEditor<CCoilDlg>(fieldSource::SOURCE_COIL);
    RegisterSourceEditor<CFieldSourceElmcurDlg>(fieldSource::SOURCE_ELMCUR);
    // SDEFCOIL and PHICOIL sources open the same page class. The type is not passed on, only the
    // document and the index.
    RegisterSourceEditor<CFieldSourceSdefcoilDlg>(fieldSource::SOURCE_SDEFCOIL);
    RegisterSourceEditor<CFieldSourceSdefcoilDlg>(fieldSource::SOURCE_PHICOIL);
    RegisterSourceEditor<CFieldSourceSufcurDlg>(fieldSource::SOURCE_SUFCUR);
    RegisterSourceEditor<CFieldSourceMagnetDlg>(fieldSource::SOURCE_MAGNET);
    RegisterSourceEditor<CFieldSourceEpotsufDlg>(fieldSource::SOURCE_EPOTSUF);
}
