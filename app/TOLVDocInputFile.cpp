// Stands in for the input-file writer and reader frame until it lands; that frame
// defines these two operations and replaces this file.
#include "app/TOLVDoc.h"

bool CTOLVDoc::OnOpenDocument(const std::string& /*path*/) { return false; }

bool CTOLVDoc::OnSaveDocument(const std::string& /*path*/) { return false; }
