#pragma once
// A result save: the file is written by one call, atomically; the messages say when it
// cannot be opened ("Couldn't open output file.") or a write fails.

#include <cstdio>
#include <filesystem>
#include <functional>

namespace postProcessor {

// True when the file was written and closed; `binary` keeps line feeds as they are.
bool WriteResultFile(const std::filesystem::path& path, bool binary, const std::function<bool(std::FILE*)>& write);

} // namespace postProcessor
