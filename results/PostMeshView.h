#pragma once
// The post data's view of the document's mesh.

#include "results/PostData.h"

namespace mesh {
class CMeshData;
}

namespace postProcessor {

// Sets the mesh view of the post data from the mesh as it stands: counts, largest ids,
// the id tables and the property list. Call before every read; the mesh must stay
// unchanged while the view is set (CPostData::ResetMesh when it goes).
void SetPostMeshFromMesh(CPostData& data, const mesh::CMeshData& mesh);

} // namespace postProcessor
