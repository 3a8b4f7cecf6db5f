/*
 * Turns the solver's convergence history into totals, table rows and a comma-separated file.
 * SaveConvergenceCsv gets a path from the user and passes the outcome of WriteConvergenceCsv to
 * the file's Commit. WriteConvergenceCsv in turn closes its step list with the totals from
 * CountConvergence.
 */
#include "app/OutputInfo.h"

#include "common/AtomicFile.h"
#include "common/CLocale.h"
#include "platform/Platform.h"

#include <memory>

ConvergenceTotals CountConvergence(const postProcessor::CConvergenceData& data) {
    ConvergenceTotals totals;
    // The iteration totals are taken as stored, not summed from the steps; only the two counts of
    // unconverged steps are worked out here.
    totals.iccgIterations = data.m_totalIccgIterations;
    totals.nonlinearIterations = data.m_totalNonlinearIterations;
    for (const auto& step : data.m_steps) {
        // The comparison adds 0 or 1, so flags 1, 0, 0 give 2. Any nonzero flag counts as
        // converged.
        totals.iccgNotConverged += step.m_iccgConverged == 0;
        totals.nonlinearNotConverged += step.m_nonlinearConverged == 0;
    }
    return totals;
}

std::vector<std::vector<std::string>> ConvergenceRows(const postProcessor::CConvergenceData& data) {
    std::vector<std::vector<std::string>> rows;
    // The flags are read as in CountConvergence, so the "N" entries of a column add up to the
    // matching total.
    for (const auto& step : data.m_steps)
        rows.push_back({std::to_string(step.m_stepNumber), std::to_string(step.m_iccgIterations),
                        std::to_string(step.m_nonlinearIterations), step.m_iccgConverged ? "Y" : "N",
                        step.m_nonlinearConverged ? "Y" : "N"});
    return rows;
}

bool WriteConvergenceCsv(const postProcessor::CConvergenceData& data, std::FILE* f) {
    ScopedCNumericLocale cLocale;
    // `ok` is chained through every write: after one failure the later writes are skipped and it
    // cannot turn true again. An empty history still gets both headings and a line of totals.
    bool ok = std::fputs("Step No.,      No. of ICCG,      No. of Nonlinear,      ICCG convergence,      "
                         "Nonlinear convergence\n",
                         f) >= 0;
    for (const auto& step : data.m_steps) {
        ok = ok && std::fprintf(f, "%d,   %d,   %d", step.m_stepNumber, step.m_iccgIterations,
                                step.m_nonlinearIterations) >= 0;
        ok = ok && std::fputs(step.m_iccgConverged ? ",      Y" : ",      N", f) >= 0;
        ok = ok && std::fputs(step.m_nonlinearConverged ? ",      Y" : ",      N", f) >= 0;
        ok = ok && std::fputs("\n", f) >= 0;
    }
    const ConvergenceTotals t = CountConvergence(data);
    ok = ok && std::fputs("\nTotal No. of ICCG,      Total No. of Nonlinear,      Total ICCG doesn't convergence,      "
                          "Total Nonlinear doesn't convergence\n",
                          f) >= 0;
    ok = ok && std::fprintf(f, "%d,      %d,      %d,      %d\n", t.iccgIterations, t.nonlinearIterations,
                            t.iccgNotConverged, t.nonlinearNotConverged) >= 0;
    // A successful call may only have filled the stream's buffer. ferror catches what has failed
    // so far; an error on the final flush is for the stream's owner to notice.
    return ok && !std::ferror(f);
}

bool SaveConvergenceCsv(const postProcessor::CConvergenceData& data) {
    auto* dialogs = platform::FileDialogs();
    // Without a dialog service the result is false and no message is shown from here. A cancelled
    // dialog ends the same way, so callers cannot take false to mean that the user was told of a
    // failure.
    if (!dialogs)
        return false;
    platform::FileDialogRequest request;
    request.title = "Save Vendralume 'output_convergence' file";
    request.filters = {{"TEXT  files", {"*.csv"}}};
    request.defaultSuffix = "csv";
    request.initialPath = platform::ProjectDialogStart("");
    request.mustExist = false;
    const auto path = dialogs->SaveFile(request);
    if (!path || !MayReplaceFile(*path))
        return false;
    CAtomicFile file(*path);
    if (!file) {
        platform::MessageBox(kConvergenceOpenFailText, platform::MB_ICONWARNING);
        return false;
    }
    // The argument is evaluated first: all text is written before Commit runs, and Commit learns
    // whether it is complete. A failed write and a failed commit share one message.
    if (!file.Commit(WriteConvergenceCsv(data, file.Get()))) {
        platform::MessageBox(kConvergenceWriteFailText, platform::MB_ICONWARNING);
        return false;
    }
    return true;
}
