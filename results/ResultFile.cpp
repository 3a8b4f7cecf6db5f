#include "results/ResultFile.h"

#include "common/AtomicFile.h"
#include "platform/Platform.h"
#include "results/OutputExport.h"

#include <string>

namespace postProcessor {

// Line feeds are written as they are on this system, so `binary` changes nothing here; the
// file replaces an earlier one only when every write succeeded.
bool WriteResultFile(const std::filesystem::path& path, bool /*binary*/, const std::function<bool(std::FILE*)>& write) {
    if (!MayReplaceFile(path))
        return false;
    CAtomicFile file(path);
    if (!file) {
        platform::MessageBox(kCouldNotOpenOutputText, platform::MB_ICONWARNING);
        return false;
    }
    const bool written = write(file.Get());
    if (!file.Commit(written)) {
        platform::MessageBox(std::string(kCouldNotWriteOutputText) + path.string(), platform::MB_ICONERROR);
        return false;
    }
    return true;
}

} // namespace postProcessor
