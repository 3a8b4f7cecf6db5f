#include "results/ResultFile.h"

#include "platform/Platform.h"
#include "results/OutputExport.h"

#include <memory>
#include <string>

namespace postProcessor {

bool WriteResultFile(const std::filesystem::path& path, bool binary, const std::function<bool(std::FILE*)>& write) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), binary ? "wb" : "w"), &std::fclose);
    if (!file) {
        platform::MessageBox(kCouldNotOpenOutputText, platform::MB_ICONWARNING);
        return false;
    }
    const bool written = write(file.get());
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        platform::MessageBox(std::string(kCouldNotWriteOutputText) + path.string(), platform::MB_ICONERROR);
        return false;
    }
    return true;
}

} // namespace postProcessor
