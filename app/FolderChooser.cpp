/*
 * Checks a typed folder path in two passes over the same function. The first pass judges only the
 * spelling, so a malformed path is refused before the disk is touched or the user is asked. If the
 * folder is missing and the user agrees, the second pass creates it, and each failure ends in one
 * warning box.
 */
#include "app/FolderChooser.h"

#include "platform/Platform.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace folderChooser {

namespace {
std::string WithPath(const char* format, const std::string& path) {
    // The format must hold a "%s", since replace throws when find returns npos. The path goes in
    // as plain text, so a percent sign in it stays as typed.
    std::string text = format;
    text.replace(text.find("%s"), 2, path);
    return text;
}
} // namespace

bool IsValidFolderName(const std::string& name) {
    if (name.empty())
        return false;
    auto edge = [](char c) { return c == '\t' || c == ' ' || c == '.'; };
    if (edge(name.front()) || edge(name.back()))
        return false;
    return name.find_first_of("\"*/:<>?\\|") == std::string::npos;
}

int CheckOrCreatePath(const std::string& path, bool checkOnly) {
    if (path.empty() || path.front() != '/')
        return PATH_INVALID;
    std::error_code ec;
    // The root has no component to check; the loop below would see an empty name and call it
    // invalid.
    if (path == "/")
        return checkOnly || fs::is_directory(path, ec) ? PATH_GOOD : PATH_NOT_CREATED;
    // Every component is checked before anything is created.
    std::vector<std::string> parts;
    // For "/a/bc" the first turn takes "a" (start 1, end 2), the second starts at 3, finds no
    // further slash and takes "bc".
    for (size_t start = 1;;) {
        const size_t end = path.find('/', start);
        const std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!IsValidFolderName(name))
            return PATH_INVALID; // also an empty component and a trailing "/"
        parts.push_back(name);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (checkOnly)
        return PATH_GOOD;
    // Holds only the folders made by this call, so a rollback leaves existing ones alone.
    std::vector<fs::path> created;
    fs::path current = "/";
    for (const std::string& name : parts) {
        current /= name;
        if (fs::is_directory(current, ec))
            continue;
        if (!fs::create_directory(current, ec) || !fs::is_directory(current, ec)) {
            // Deepest first, because remove deletes a directory only when it is empty.
            for (auto it = created.rbegin(); it != created.rend(); ++it)
                fs::remove(*it, ec);
            return PATH_NOT_CREATED;
        }
        created.push_back(current);
    }
    return PATH_GOOD;
}

int ValidateOrCreateFolder(const std::string& path) {
    int result = CheckOrCreatePath(path, true);
    if (result == PATH_GOOD) {
        std::error_code ec;
        if (fs::is_directory(path, ec))
            return 0;
        const std::string ask =
            WithPath("The folder:\n\n%s\n\ndoes not exist. Do you want to create the folder?", path);
        if (platform::MessageBox(ask, platform::MB_ICONQUESTION | platform::MB_YESNO) != platform::IDYES)
            return -1;
        result = CheckOrCreatePath(path, false);
        if (result == PATH_GOOD)
            return 0;
    }
    const char* text = result == PATH_INVALID
                           ? "The folder:\n\n%s\n\nis invalid. Please reenter."
                           : "The folder:\n\n%s\n\ncan not be created. Please double check.";
    platform::MessageBox(WithPath(text, path), platform::MB_ICONWARNING);
    return result;
}

} // namespace folderChooser
