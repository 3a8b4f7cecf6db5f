#pragma once
// Tools > Mesh info...: the size and bounding box of the mesh, read-only.

#include <QDialog>

class QTableWidget;
namespace mesh {
class CMeshData;
}

class CGetInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGetInfoDlg(const mesh::CMeshData& mesh, QWidget* parent = nullptr);

    QTableWidget* m_list = nullptr;
};
