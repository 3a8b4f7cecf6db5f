/*
 * Builds the solver's command lines, runs one as a child process and words the way it ended.
 * RunSolverProcess points the child's output at a log file, then alternates between passing on new
 * log text and polling for the exit. It blocks the calling thread, on which the output callback
 * also runs. The CSolverResult it fills is what RunEndText reads.
 */
#include "app/SolverProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace solverRun {

std::string ProjectFolderOf(const std::string& inputPath) {
    const auto slash = inputPath.find_last_of('/');
    // The slash stays with the folder, so folder plus file name gives the path back:
    // "/p/a/input.vdr" splits into "/p/a/" and "input.vdr".
    return slash == std::string::npos ? std::string() : inputPath.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& inputPath) {
    const auto slash = inputPath.find_last_of('/');
    return slash == std::string::npos ? inputPath : inputPath.substr(slash + 1);
}

CSolverCommand MakeRunCommand(const std::string& solverPath, const std::string& inputPath) {
    // Each element arrives as one argument, so spaces in a folder need no quotes. A bare input
    // name leaves an empty argument after "-d".
    return {solverPath, {"-m", "-f", FileNameOf(inputPath), "-d", ProjectFolderOf(inputPath), "-b"}};
}

CSolverCommand MakeAboutCommand(const std::string& solverPath) { return {solverPath, {"-b", "-h"}}; }

namespace {

// Owns one descriptor, with -1 for not opened yet. Do not copy it: each copy would close the same
// number.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Hands what the log gained since `offset` to the callback.
void Follow(int fd, off_t& offset, const std::function<void(const std::string&)>& onOutput) {
    char buffer[4096];
    for (;;) {
        // Zero means only that the log has no more for now; the next call resumes at `offset`.
        // Pieces hold up to 4096 bytes and may split a line or a multibyte character.
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n <= 0)
            return;
        offset += n;
        if (onOutput)
            onOutput(std::string(buffer, static_cast<std::size_t>(n)));
    }
}

} // namespace

CSolverResult RunSolverProcess(const CSolverCommand& command, const std::string& logPath,
                               const std::function<void(const std::string&)>& onOutput) {
    CSolverResult result;
    std::string log = logPath;
    bool temporary = false;
    if (log.empty()) {
        char name[] = "/tmp/tolv-solver-XXXXXX";
        // mkstemp creates the file under a unique name. Only the name is needed, because the child
        // opens the log itself.
        const int fd = ::mkstemp(name);
        if (fd < 0) {
            result.startError = errno;
            return result;
        }
        ::close(fd);
        log = name;
        temporary = true;
    }

    // The process writes its own output into the log: nothing of ours sits between it and
    // the file, so our end does not end it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A solver that reads its input gets end of file at once and does not wait on the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in the order added, so output must be opened before it is duplicated. Sharing
    // one open file gives both streams a single write position, and neither overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A process group of its own: a Ctrl+C in our terminal does not reach the solver.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignored signals stay ignored in a new program; these two go back to their default action
    // whatever our own process does with them.
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attr, &defaults);

    std::vector<char*> argv;
    // The pointers borrow from `command`, which outlives the call. By convention the program name
    // comes first, and a null pointer must end the list.
    argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const std::string& a : command.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawn returns the error code itself and does not search PATH for the program.
    const int rc = ::posix_spawn(&pid, command.program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        result.startError = rc;
        if (temporary)
            ::unlink(log.c_str());
        return result;
    }
    result.started = true;

    Fd reader;
    off_t offset = 0;
    int status = 0;
    for (;;) {
        if (reader.fd < 0)
            reader.fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
        if (reader.fd >= 0)
            Follow(reader.fd, offset, onOutput);
        // WNOHANG returns 0 while the solver runs, which lets the loop go on following the log
        // every 50 ms.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            // No exit status can be had, for instance when the child was already reaped elsewhere;
            // zero then reads as exit code 0.
            status = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The solver may write between the last read and its exit, so the log is read once more after
    // the wait and before a temporary one is removed.
    if (reader.fd < 0)
        reader.fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    if (reader.fd >= 0)
        Follow(reader.fd, offset, onOutput);
    // Only one of the two fields is set; the other stays 0.
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    if (temporary)
        ::unlink(log.c_str());
    return result;
}

std::string RunEndText(const CSolverResult& result, const std::string& solverName) {
    char text[512];
    if (!result.started) {
        switch (result.startError) {
        case ENOENT:
        case ENOTDIR:
            return "Error: File/path not found.";
        case EACCES:
        case EPERM:
            return "Error: Access denied.";
        case EAGAIN:
        case ENOMEM:
            // snprintf cuts a text that would overflow the buffer, so a very long solver name is
            // shortened.
            std::snprintf(text, sizeof text, "Error: Not enough quota/resources\nto run %s.", solverName.c_str());
            return text;
        default:
            std::snprintf(text, sizeof text, "Error: %s (code %d).", std::strerror(result.startError),
                          result.startError);
            return text;
        }
    }
    // Tested before the exit code, which is 0 for a run ended by a signal and would pass for a
    // clean end.
    if (result.signal != 0) {
        std::snprintf(text, sizeof text, "%s run ended by signal %d (%s).", solverName.c_str(), result.signal,
                      ::strsignal(result.signal));
        return text;
    }
    if (result.exitCode != 0) {
        std::snprintf(text, sizeof text, "%s run ended with exit code %d.", solverName.c_str(), result.exitCode);
        return text;
    }
    return {};
}

} // namespace solverRun
