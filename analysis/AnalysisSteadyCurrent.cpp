/*
 * Stores the regular meshes of a steady-state analysis as a count followed by one block per mesh,
 * each with a line of values and a line of material ids. Reader and writer both skip the section
 * for other analysis types, so they need the same type or the lines that follow are misread. The
 * writers don't test the id limit, so CheckBeforeSave has to be asked before a save.
 */
#include "analysis/AnalysisSteadyCurrent.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

#include <climits>
#include <cstdio>

namespace analysis {

namespace {
const char* const kMatIdsText = "* REGULAR : MAT_ID_NOS * ";
}

int CAnalysisSteadyCurrentRegularData::Write(std::FILE* file) const {
    std::fprintf(file, "* VELOCITY * REGULAR_NDIV * REGULAR_NMAT *\n");
    // The count is taken from the list itself, so it can't disagree with the ids on the next line.
    std::fprintf(file, "%14.8g %5d %5d\n", m_velocity, m_nDiv, GetMatCount());
    std::fprintf(file, "* MAT_ID_NOS *\n");
    // The blank after each id keeps wide numbers apart: 123456 fills more than its five columns
    // and would otherwise touch the id before it.
    for (int id : m_matIds)
        std::fprintf(file, "%5d ", id);
    std::fprintf(file, "\n");
    return 1;
}

int CAnalysisSteadyCurrentRegularData::Read(std::FILE* file) {
    try {
        const char* text = "* REGULAR: VELOCITY * ...";
        std::string line = sectionio::NeedLine(file, text);
        double velocity = 0;
        int nDiv = 0, nMat = 0;
        // Only the velocity is required. A missing or negative REGULAR_NMAT means no ids, 20 is
        // still accepted and 21 is refused.
        sectionio::ReadValues(text, 1, 3, line, "%lf%d%d", &velocity, &nDiv, &nMat);
        m_velocity = velocity;
        m_nDiv = nDiv;
        // A regular mesh holds at most 20 material ids.
        // No id for a count below 0; more than the mesh holds is refused.
        nMat = sectionio::NeedInRange(sectionio::InRangeOr(nMat, 0, INT_MAX, 0, "REGULAR_NMAT"), 0, kMaxMaterialIds,
                                      kMatIdsText);
        m_matIds = sectionio::ReadIntList(file, nMat, kMatIdsText);
        // Ours write an empty id line for a mesh without materials: it is no line of what follows.
        if (nMat == 0)
            sectionio::SkipEmptyListLine(file);
        return 1;
    } catch (const sectionio::SectionError& error) {
        sectionio::ShowSectionError("Error reading data file: %s", error.text, platform::MB_ICONERROR);
        return 0;
    }
}

// Returns the message for the first mesh over the limit, counted from 1 for the user: index 1 is
// "Regular mesh 2". The 20 in the text is typed out and has to follow kMaxMaterialIds.
std::string CAnalysisSteadyCurrent::CheckBeforeSave(int analysisType) const {
    if (analysisType != kSteadyState)
        return {};
    for (size_t i = 0; i < m_regularMeshes.size(); ++i)
        if (m_regularMeshes[i].GetMatCount() > CAnalysisSteadyCurrentRegularData::kMaxMaterialIds)
            return "Regular mesh " + std::to_string(i + 1) + " holds more than 20 material ids.";
    return {};
}

int CAnalysisSteadyCurrent::WriteRegularMeshes(std::FILE* file, int analysisType) const {
    if (analysisType != kSteadyState)
        return 1;
    std::fprintf(file, "* NO_REGULAR_MESH *\n");
    // Written even when there are no meshes, since the reader needs a count line in any
    // steady-state file.
    std::fprintf(file, "%5d\n", static_cast<int>(m_regularMeshes.size()));
    for (const auto& mesh : m_regularMeshes)
        mesh.Write(file);
    return 1;
}

// Meshes are appended to those already held, so the list has to be cleared before a new file is
// read.
int CAnalysisSteadyCurrent::ReadRegularMeshes(std::FILE* file, int analysisType) {
    if (analysisType != kSteadyState)
        return 1;
    int count = 0;
    try {
        std::string line = sectionio::NeedLine(file, "* NO_REGULAR_MESH *");
        sectionio::NeedValues("* NO_REGULAR_MESH *", 1, line, "%d", &count);
        count = sectionio::InRangeOr(count, 0, INT_MAX, 0, "NO_REGULAR_MESH");
    } catch (const sectionio::SectionError& error) {
        sectionio::ShowSectionError("Error reading file: %s", error.text, platform::MB_ICONERROR);
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        // A fresh mesh for each pass, added only once it is read completely. When Read fails it
        // has already shown its message, so 0 is returned without a second one; the meshes before
        // it stay in the list.
        CAnalysisSteadyCurrentRegularData mesh;
        if (!mesh.Read(file))
            return 0;
        m_regularMeshes.push_back(mesh);
    }
    return 1;
}

} // namespace analysis
