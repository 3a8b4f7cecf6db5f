// One node's or element's value of the post data over a range of steps, saved as a time
// series or as its amplitude spectrum.

#include "common/CLocale.h"
#include "results/PostData.h"
#include "results/ResultPrinter.h"
#include "results/SeriesSpectrum.h"


namespace postProcessor {

namespace {

using Printer = CResultPrinter;

// The row format receives step number, time, id and value in that order. It reaches the printer as
// a variable, so a changed conversion must be matched by hand to the arguments in WriteTime.
struct TimeTexts {
    const char* header;
    const char* row;
};
struct SpectrumTexts {
    const char* header; // takes the component name
    const char* row;
};

constexpr TimeTexts kTimeCsv = {"Step, Time, ID, Value,\n", "%d, %lf, %d, %17.9e,\n"};
constexpr TimeTexts kTimeTsv = {"Step\tTime\tID\tValue\n", "%d\t%lf\t%d\t%17.9e\n"};
constexpr SpectrumTexts kSpectrumCsv = {"Frequency[Hz], %s,\n", "%lf, %17.9e,\n"};
constexpr SpectrumTexts kSpectrumTsv = {"Frequency[Hz]\t%s\n", "%lf\t%17.9e\n"};

// The order of the tests matters: first >= 0 and first <= last prove last non-negative before it
// is cast to an unsigned size. With 5 steps, a last of 4 fits and 5 does not.
bool RangeFits(const CPostData& d, int first, int last, int component) {
    return first >= 0 && first <= last && static_cast<std::size_t>(last) < d.m_steps.size() && component >= 0 &&
           static_cast<std::size_t>(component) < d.m_components.size();
}

// Returns a reference, so the fallback for an index out of range is a static empty string that
// outlives the call.
const std::string& NameOf(const CPostData& d, int component) {
    static const std::string none;
    return component >= 0 && static_cast<std::size_t>(component) < d.m_components.size()
               ? d.m_components[static_cast<std::size_t>(component)].m_name
               : none;
}

bool WriteTime(const CPostData& d, int first, int last, int component, int id, std::FILE* file,
               const TimeTexts& texts) {
    // Rows need a decimal point: with a decimal comma, 0.5 would become 0,5 and fall into two
    // fields of the comma-separated form.
    ScopedCNumericLocale cLocale;
    Printer out(file);
    out("%s", texts.header);
    // A range that does not fit leaves a file with the header alone, and that still counts as
    // success if the write went through.
    if (!RangeFits(d, first, last, component))
        return out.Ok();
    // The name on a line of its own, so that every row below is a record of four fields.
    out("%s\n", NameOf(d, component).c_str());
    const std::vector<int> components = d.ComponentsOverSteps(first, last, component);
    for (int i = first; i <= last; ++i) {
        const CPostStepData& step = d.m_steps[static_cast<std::size_t>(i)];
        // The list starts at the range's first step, not at step 0: with first 3, step index 5
        // takes entry 2.
        const int c = components[static_cast<std::size_t>(i - first)];
        out(texts.row, step.m_stepNumber, step.m_time, id, d.GetValue(id, step.m_stepNumber, c));
    }
    return out.Ok();
}

bool WriteSpectrum(const CPostData& d, int first, int last, int component, int id, std::FILE* file,
                   const SpectrumTexts& texts) {
    ScopedCNumericLocale cLocale;
    Printer out(file);
    // Written before the range check, so NameOf must cope with a bad component index; the column
    // title is then empty.
    out(texts.header, NameOf(d, component).c_str());
    if (!RangeFits(d, first, last, component))
        return out.Ok();
    const std::vector<int> components = d.ComponentsOverSteps(first, last, component);
    std::vector<double> samples;
    for (int i = first; i <= last; ++i)
        samples.push_back(d.GetValue(id, d.m_steps[static_cast<std::size_t>(i)].m_stepNumber,
                                     components[static_cast<std::size_t>(i - first)]));
    // Only the times of the first and last step are passed on, so uneven spacing of the steps
    // between them does not reach the spectrum.
    const CSeriesSpectrum spectrum =
        SeriesSpectrum(samples, d.m_steps[static_cast<std::size_t>(first)].m_time,
                       d.m_steps[static_cast<std::size_t>(last)].m_time, d.m_spectrumCount);
    for (std::size_t k = 0; k < spectrum.frequencies.size(); ++k)
        out(texts.row, spectrum.frequencies[k], spectrum.amplitudes[k]);
    return out.Ok();
}

} // namespace

// A component entry belongs to one step, so following a quantity through time means finding the
// entry of the same name in each step. The result holds one index per step of the range, last -
// first + 1 in all.
std::vector<int> CPostData::ComponentsOverSteps(int first, int last, int component) const {
    std::vector<int> result;
    if (first > last)
        return result;
    const std::string& name = NameOf(*this, component);
    // Carries the last match forward, so a step without the name repeats the index before it, and
    // 0 stands until a first match. If the name is entry 2 in the first step, absent in the second
    // and entry 7 in the third, the result is 2, 2, 7.
    int kept = 0;
    for (int i = first; i <= last; ++i) {
        if (i >= 0 && static_cast<std::size_t>(i) < m_steps.size()) {
            const int stepNumber = m_steps[static_cast<std::size_t>(i)].m_stepNumber;
            // The search runs to the end without stopping, so if a step holds the name twice the
            // later entry wins.
            for (std::size_t c = 0; c < m_components.size(); ++c)
                if (m_components[c].m_stepNumber == stepNumber && m_components[c].m_name == name)
                    kept = static_cast<int>(c);
        }
        result.push_back(kept);
    }
    return result;
}

// Positive 1 and -1 choose the comma-separated forms of series and spectrum, -2 the tab-separated
// spectrum; any other code, 0 included, gives the tab-separated series.
bool CPostData::SaveTimeSeries(int first, int last, int component, int id, int code, std::FILE* file) const {
    switch (code) {
    case 1: return WriteTimeSeriesCsv(first, last, component, id, file);
    case -1: return WriteSpectrumCsv(first, last, component, id, file);
    case -2: return WriteSpectrumTsv(first, last, component, id, file);
    default: return WriteTimeSeriesTsv(first, last, component, id, file);
    }
}

bool CPostData::WriteTimeSeriesCsv(int first, int last, int component, int id, std::FILE* file) const {
    return WriteTime(*this, first, last, component, id, file, kTimeCsv);
}
bool CPostData::WriteTimeSeriesTsv(int first, int last, int component, int id, std::FILE* file) const {
    return WriteTime(*this, first, last, component, id, file, kTimeTsv);
}
bool CPostData::WriteSpectrumCsv(int first, int last, int component, int id, std::FILE* file) const {
    return WriteSpectrum(*this, first, last, component, id, file, kSpectrumCsv);
}
bool CPostData::WriteSpectrumTsv(int first, int last, int component, int id, std::FILE* file) const {
    return WriteSpectrum(*this, first, last, component, id, file, kSpectrumTsv);
}

} // namespace postProcessor
