// Fuzz target of the project reader: every input is opened as a project beside the example's
// mesh; one that opens and saves must open again and save to the same bytes.

#include "app/TOLVDoc.h"
#include "platform/RecordingPlatform.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#ifndef TOLV_FUZZ_MESH
#define TOLV_FUZZ_MESH "pre_geom"
#endif

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string name = (fs::temp_directory_path() / "tolv-fuzz-XXXXXX").string();
        fs::path made = ::mkdtemp(name.data());
        fs::copy_file(TOLV_FUZZ_MESH, made / "pre_geom");
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return made;
    }();
    return folder;
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16)
        return 0;
    platform::RecordingPlatform rec;
    const fs::path project = Folder() / "project.vdr";
    std::ofstream(project, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    CTOLVDoc first;
    if (!first.OnOpenDocument(project.string()))
        return 0;
    const fs::path once = Folder() / "once.vdr";
    const fs::path twice = Folder() / "twice.vdr";
    fs::remove(once);
    if (!first.SaveDocument(once.string(), false))
        return 0;
    CTOLVDoc second;
    if (!second.OnOpenDocument(once.string()) || !second.SaveDocument(twice.string(), false) ||
        Bytes(once) != Bytes(twice))
        __builtin_trap(); // what is saved must open again and save the same
    return 0;
}
