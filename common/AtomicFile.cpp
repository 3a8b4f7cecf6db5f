#include "common/AtomicFile.h"

#include "platform/Platform.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The old file's permissions, or what the umask leaves of rw-rw-rw-.
mode_t NewFileMode(const fs::path& target)
{
    struct stat st{};
    if (::stat(target.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The folder's entry for the new name reaches the disk too.
void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

CAtomicFile::CAtomicFile(const fs::path& target) : m_target(target)
{
    std::error_code ec;
    if (fs::is_symlink(m_target, ec))
        m_target = fs::weakly_canonical(m_target, ec);
    // A device or a pipe (/dev/stdout, /dev/full) is written as it is: renaming over it would
    // put a plain file in its place.
    struct stat st{};
    if (::stat(m_target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        m_file = std::fopen(m_target.c_str(), "w");
        if (m_file)
            m_previousXfsz = std::signal(SIGXFSZ, SIG_IGN);
        return;
    }
    fs::path folder = m_target.parent_path();
    if (folder.empty())
        folder = ".";
    m_temporary = (folder / ("." + m_target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(m_temporary.data());
    if (fd < 0) {
        m_temporary.clear();
        return;
    }
    ::fchmod(fd, NewFileMode(m_target));
    m_file = ::fdopen(fd, "w");
    if (!m_file) {
        ::close(fd);
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        return;
    }
    // A file larger than allowed must fail its write, not end the program.
    m_previousXfsz = std::signal(SIGXFSZ, SIG_IGN);
}

CAtomicFile::~CAtomicFile() { Discard(); }

bool CAtomicFile::Commit(bool ok)
{
    return Finish(ok) && Replace();
}

bool CAtomicFile::Finish(bool ok)
{
    if (!m_file)
        return false;
    std::FILE* file = m_file;
    m_file = nullptr;
    ok = std::fflush(file) == 0 && !std::ferror(file) && ok;
    // A device (no temporary) may not sync; its writes were checked.
    ok = (::fsync(::fileno(file)) == 0 || m_temporary.empty()) && ok;
    ok = std::fclose(file) == 0 && ok;
    std::signal(SIGXFSZ, m_previousXfsz);
    if (!ok && !m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    m_finished = ok;
    return ok;
}

bool CAtomicFile::Replace()
{
    if (!m_finished)
        return false;
    m_finished = false;
    if (m_temporary.empty())
        return true; // a device, written in place
    const bool ok = ::rename(m_temporary.c_str(), m_target.c_str()) == 0;
    if (!ok)
        ::unlink(m_temporary.c_str());
    else
        SyncFolder(m_target.parent_path().empty() ? fs::path(".") : m_target.parent_path());
    m_temporary.clear();
    return ok;
}

void CAtomicFile::Discard()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
        std::signal(SIGXFSZ, m_previousXfsz);
    }
    m_finished = false;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

bool WriteFileAtomically(const fs::path& target, const std::function<bool(std::FILE*)>& write)
{
    CAtomicFile file(target);
    if (!file)
        return false;
    const bool ok = write(file.Get());
    return file.Commit(ok);
}

bool MayReplaceFile(const fs::path& path)
{
    return !IsWriteProtectedFile(path) ||
           platform::MessageBox("The file " + path.string() + " is read-only.\nReplace it?",
                                platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
}

bool IsWriteProtectedFile(const fs::path& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // No write bit at all counts even for a user whom the system would let write.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}
