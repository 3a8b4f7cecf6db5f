#pragma once
// Rules of the folder chooser: which typed folders are valid, and creating a missing one after
// asking. Folders are absolute paths ("/" separated).

#include <string>

namespace folderChooser {

enum PathCheck { PATH_GOOD = 0, PATH_INVALID = 1, PATH_NOT_CREATED = 2 };

// False for an empty name, one that begins or ends with a tab, a blank or a period, and one
// holding any of " * / : < > ? \ |.
bool IsValidFolderName(const std::string& name);

// PATH_GOOD, PATH_INVALID or PATH_NOT_CREATED. Unless `checkOnly`, creates the missing folders
// on the way; when one cannot be created, those made by this call are removed again.
int CheckOrCreatePath(const std::string& path, bool checkOnly);

// 0 when the folder exists or was created after the user agreed; -1 when the user declined;
// else the PathCheck code after its warning.
int ValidateOrCreateFolder(const std::string& path);

} // namespace folderChooser
