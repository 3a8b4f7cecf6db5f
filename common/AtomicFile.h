#pragma once
// Files that a save or an export writes: written under a temporary name in the target's own
// folder and renamed over the target only when every write, the flush and the fsync
// succeeded. A full disk, a size limit or a failed write leaves the previous file whole and
// no temporary behind.
//
//     CAtomicFile out(path);
//     if (!out) { /* could not create the temporary: message */ }
//     bool ok = WriteSomething(out.Get());
//     if (!out.Commit(ok)) { /* nothing replaced: message */ }
//
// or, for a writer that is one call:
//
//     if (!WriteFileAtomically(path, [&](std::FILE* f) { return WriteSomething(f); })) ...
//
// A link is followed: the file it names is replaced and the link kept. A replaced file keeps
// its permissions; a new one gets what the umask leaves of rw-rw-rw-.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

class CAtomicFile {
public:
    explicit CAtomicFile(const std::filesystem::path& target);
    ~CAtomicFile(); // an uncommitted temporary is removed
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    explicit operator bool() const { return m_file != nullptr; }
    std::FILE* Get() const { return m_file; }
    // The file that Commit replaces (a link's target).
    const std::filesystem::path& Target() const { return m_target; }

    // Flushes, syncs and closes the temporary and renames it over the target when `ok` and
    // every step succeeded; otherwise removes it. True only when the target was replaced.
    bool Commit(bool ok = true);
    // Commit in two steps, for files that are replaced together: Finish flushes, syncs and
    // closes the temporary (removing it when `ok` is false or a step failed); Replace then
    // renames it over the target. Each true on success; a finished file never replaced is
    // removed with the object.
    bool Finish(bool ok = true);
    bool Replace();
    // Drops what was written; the target stays as it was.
    void Discard();

private:
    std::filesystem::path m_target;
    std::string m_temporary;
    std::FILE* m_file = nullptr;
    bool m_finished = false;
    void (*m_previousXfsz)(int) = nullptr;
};

// Opens `target` atomically, runs `write` on it and commits. False when the temporary could
// not be made, `write` returned false, or any write, flush, sync or rename failed.
bool WriteFileAtomically(const std::filesystem::path& target, const std::function<bool(std::FILE*)>& write);

// True when `path` names an existing file that this user may not write (the user made it
// read-only): callers ask before an atomic save replaces it, since the rename would not stop.
bool IsWriteProtectedFile(const std::filesystem::path& path);
// True unless `path` is such a file and the user declines "The file ... is read-only. Replace it?":
// every save and export asks before it replaces one.
bool MayReplaceFile(const std::filesystem::path& path);
