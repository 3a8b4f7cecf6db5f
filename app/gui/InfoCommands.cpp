/*
 * Binds two commands to modal dialogs built from the document's data when the command runs. The
 * handlers capture doc by reference, so it must outlive them.
 */
#include "app/gui/InfoCommands.h"

#include "app/CommandIds.h"
#include "app/CommandTarget.h"
#include "app/TOLVDoc.h"
#include "app/gui/GetInfoDlg.h"
#include "app/gui/OutputInfoDlg.h"

void RegisterInfoCommands(CCommandTarget& target, CTOLVDoc& doc, QWidget* parent) {
    target.OnCommand(ID_MESH_INFO, [&doc, parent] {
        CGetInfoDlg dlg(*doc.m_pMesh, parent);
        dlg.exec();
    });
    target.OnCommand(ID_OUTPUT_INFO, [&doc, parent] {
        COutputInfoDlg dlg(*doc.m_pConvergence, parent);
        dlg.exec();
    });
}
