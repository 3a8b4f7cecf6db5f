/*
 * Fills a two-column table once, in the constructor, with the name and value pairs that
 * MeshInfoRows derives from the mesh. The dialog stores no reference to the mesh, so an open
 * dialog doesn't follow later changes to it.
 */
#include "app/gui/GetInfoDlg.h"

#include "app/MeshInfo.h"
#include "app/gui/InfoTable.h"

#include <QDialogButtonBox>
#include <QTableWidget>
#include <QVBoxLayout>

CGetInfoDlg::CGetInfoDlg(const mesh::CMeshData& mesh, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Mesh information"));
    resize(430, 290);
    m_list = infotable::Create(this, "m_list", {{"Parameter", 200}, {"Value", 100}});
    for (const auto& [name, value] : MeshInfoRows(mesh))
        infotable::AddRow(m_list, {name, value});
    infotable::SelectFirstRow(m_list);
    m_list->setAccessibleName(windowTitle());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}
