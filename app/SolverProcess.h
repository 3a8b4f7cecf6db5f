#pragma once
// Starting the solver as an outside process: an argument vector handed to the system as it
// stands (never a shell), its output written by the process itself into a log file of the
// project folder, so that the solver keeps running when we end, and followed from there
// for the console window.

#include <functional>
#include <string>
#include <vector>

namespace solverRun {

struct CSolverCommand {
    std::string program;           // the executable, as the "Solver" setting names it
    std::vector<std::string> args; // the arguments after the program name
};

// "-m -f <input file name> -d <project folder with its trailing separator> -b".
CSolverCommand MakeRunCommand(const std::string& solverPath, const std::string& inputPath);
// "-b -h".
CSolverCommand MakeAboutCommand(const std::string& solverPath);

// The project folder of an input file, ending with "/" (empty when the path names none), and
// the file's own name.
std::string ProjectFolderOf(const std::string& inputPath);
std::string FileNameOf(const std::string& inputPath);

inline constexpr const char* kSolverLogName = "solver.log";

struct CSolverResult {
    bool started = false;
    int startError = 0; // errno of a failed start
    int exitCode = 0;   // when it exited
    int signal = 0;     // when a signal ended it
};

// Runs the command to its end on the calling thread. Standard output and error go to
// `logPath` (replaced); every piece of text the log gains is handed to `onOutput` as it
// arrives. Without a log path the output goes to a temporary file that is removed after.
CSolverResult RunSolverProcess(const CSolverCommand& command, const std::string& logPath,
                               const std::function<void(const std::string&)>& onOutput);

// Text of the box after a run: empty for a clean end (exit code 0).
std::string RunEndText(const CSolverResult& result, const std::string& solverName);

} // namespace solverRun
