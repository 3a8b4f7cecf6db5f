/*
 * Keeps the motions and global motions of a model and converts them to and from the MOTION
 * section. The section has no count for its global-motion lines: writer and reader both derive it
 * from motion type and mesh number through ExpectedGlobalMotionCount, and they stay in step only
 * while both use it. MotionModelContext carries that outside data in, and takes the material ids
 * and a corrected mesh number back out. Before saving, CheckBeforeSave reports surplus global
 * motions, and FitGlobalMotions brings the list to the expected length.
 */
#include "analysis/MotionSet.h"

#include "common/LineFunctions.h"
#include "common/ReadNotes.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

#include <algorithm>
#include <climits>
#include <cstdio>

using sectionio::NeedLine;
using sectionio::SectionError;

namespace {
// In memory both -1 and 0 mean no time function, but the file gets only 0. A motion saved with -1
// therefore comes back with 0.
int WrittenTimeId(int id) { return id == -1 ? 0 : id; }

// An empty list leaves out the keyword line as well; the count written in the row before it is
// then 0. Otherwise all ids go on one line.
void WriteIdLine(std::FILE* file, const char* keyword, const std::vector<int>& ids) {
    if (ids.empty())
        return;
    std::fputs(keyword, file);
    for (int id : ids)
        std::fprintf(file, "  %5d", id);
    std::fputc('\n', file);
}
} // namespace

void CMotion::Write(std::FILE* file) const {
    std::fprintf(file, "* MOTION_ID * X_TIME_ID * Y_TIME_ID * Z_TIME_ID * PHI_TIME_ID * COORD_ID\n");
    std::fprintf(file, "  %3d         %3d        %3d        %3d          %3d         %3d\n", m_motionId,
                 WrittenTimeId(m_xTimeId), WrittenTimeId(m_yTimeId), WrittenTimeId(m_zTimeId),
                 WrittenTimeId(m_phiTimeId), m_coordId);
}

std::string CMotion::GetKindText() const { return m_rotation ? "Rotation" : "Translation"; }

void CMotionSet::Reset() {
    m_globalMotions.clear();
    m_position0 = 0.0;
    m_position1 = 0.0;
    m_thetaMotion = 0.5;
    m_controlVolumeId = 0;
    m_motions.clear();
}

// Slide motion (type 2) takes one global motion per mesh after the first and at least one: 3
// meshes give 2, while 0 or 1 mesh gives 1. Types 1 and 3 take one, any other type none.
int CMotionSet::ExpectedGlobalMotionCount(int motionType, int noMeshes) {
    switch (motionType) {
    case 1:
    case 3: return 1;
    case 2: return std::max(noMeshes, 2) - 1;
    default: return 0;
    }
}

// Only a surplus is reported, because WriteMotion fills in missing global motions itself. Type 0
// passes even with entries in the list, although none of them is written.
std::string CMotionSet::CheckBeforeSave(int motionType, int noMeshes) const {
    if (motionType == 0)
        return {};
    const int expected = ExpectedGlobalMotionCount(motionType, noMeshes);
    if (static_cast<int>(m_globalMotions.size()) <= expected)
        return {};
    return "The model has " + std::to_string(m_globalMotions.size()) + " global motions; its motion type takes " +
           std::to_string(expected) + ".";
}

std::string CMotionSet::FitGlobalMotions(int motionType, int noMeshes) {
    if (motionType == 0)
        return {};
    // Example: type 2 with 3 meshes takes 2. From a list of 4, global motions 3 and 4 are named in
    // the text and dropped; to a list of 1, one with ID 2 and slip 1.0 is added.
    const int expected = ExpectedGlobalMotionCount(motionType, noMeshes);
    std::string dropped;
    for (int i = expected; i < static_cast<int>(m_globalMotions.size()); ++i) {
        const CMotionGlobal& global = m_globalMotions[static_cast<size_t>(i)];
        char slip[32];
        std::snprintf(slip, sizeof slip, "%g", global.m_suberiS);
        dropped += "\n- global motion " + std::to_string(i + 1) + ": motion ID " + std::to_string(global.m_id) +
                   ", slip coefficient " + slip;
    }
    while (static_cast<int>(m_globalMotions.size()) < expected) {
        CMotionGlobal global;
        global.m_id = static_cast<int>(m_globalMotions.size()) + 1;
        m_globalMotions.push_back(global);
    }
    // The loop above has already filled a short list, so this only cuts. The dropped entries must
    // be put into the text before this point.
    m_globalMotions.resize(static_cast<size_t>(expected));
    if (dropped.empty())
        return {};
    return "The motion type takes " + std::to_string(expected) +
           (expected == 1 ? " global motion" : " global motions") + "; these are dropped:" + dropped;
}

int CMotionSet::WriteMotion(std::FILE* file, const MotionModelContext& context) const {
    std::fprintf(file, "* MOTION * NO_MOTION_DATA *\n");
    std::fprintf(file, "MOTION   %2d\n", static_cast<int>(m_motions.size()));
    for (const CMotion& motion : m_motions)
        motion.Write(file);

    // The reader takes its number of global lines from the motion type, not from the list.
    const int expected = ExpectedGlobalMotionCount(context.motionType, context.noMeshes);
    for (int i = 0; i < expected; ++i) {
        // A missing entry is written with the slip 1.0 of a new CMotionGlobal and the ID i + 1,
        // the same values FitGlobalMotions would add. The list itself stays unchanged.
        CMotionGlobal global;
        if (i < static_cast<int>(m_globalMotions.size()))
            global = m_globalMotions[static_cast<size_t>(i)];
        else
            global.m_id = i + 1;
        std::fprintf(file, "* GLOBAL_MOTION_ID * SUBERI_S *\n");
        std::fprintf(file, "      %2d          %19.14lf\n", global.m_id, global.m_suberiS);
    }

    if (context.motionType == 3) {
        std::fprintf(file, "*  POSITION0   *  POSITION1  * NO_RIGID_MAT_IDS *  NO_DEFORM_MAT_IDS * CONTROL_VOLUME_ID *\n");
        // Both counts come from the same context lists that are written below, so each count
        // matches the number of ids that follow it.
        std::fprintf(file, "  %14.8g  %14.8g       %5d             %5d   %5d\n", m_position0, m_position1,
                     static_cast<int>(context.rigidMaterialIds.size()),
                     static_cast<int>(context.deformMaterialIds.size()), m_controlVolumeId);
        WriteIdLine(file, "* RIGID_MAT_IDS *\n", context.rigidMaterialIds);
        WriteIdLine(file, "* DEFORM_MAT_IDS *\n", context.deformMaterialIds);
    }
    return 1;
}

// Motions, global motions and material ids are appended, so call Reset and empty the context lists
// first when the old content must not stay. After a result of 0, whatever was read before the
// error remains.
int CMotionSet::ReadMotion(std::FILE* file, MotionModelContext& context) {
    try {
        const char* notEnough = "MOTION: not enough parameters";
        std::string line = sectionio::NeedLine(file, notEnough);
        char keyword[512] = {0};
        int count = 0;
        // The width 511 leaves room in `keyword` for the terminating zero; change the two
        // together.
        sectionio::NeedValues(notEnough, 2, line, "%511s %d", keyword, &count);
        // The solver reads no motion row after another word, nor for a count below 0.
        if (!EqualsNoCase(keyword, "MOTION")) {
            sectionio::Told(line, "not the MOTION line: no motion is read");
            count = 0;
        }
        count = sectionio::InRangeOr(count, 0, INT_MAX, 0, "MOTION");
        {
            for (int i = 0; i < count; ++i) {
                m_motions.push_back(CMotion());
                line = sectionio::NeedLine(file, notEnough);
                // Values start at 0 so that a row without the sixth one gets coordinate system 0,
                // the global one.
                int v[6] = {0, 0, 0, 0, 0, 0};
                sectionio::ReadValues(notEnough, 5, 6, line, "%d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4],
                                      &v[5]);
                CMotion& motion = m_motions.back();
                motion.m_motionId = v[0];
                motion.m_xTimeId = v[1];
                motion.m_yTimeId = v[2];
                motion.m_zTimeId = v[3];
                motion.m_phiTimeId = v[4];
                motion.m_coordId = v[5];
                // Rotation is what the motion page makes of a rotation angle with a time id.
                motion.m_rotation = motion.m_phiTimeId > 0 ? 1 : 0;
            }
        }

        // The extra line of old files is read and thrown away to keep the lines after it in place.
        // The small margin lets a release that is a rounding error above 7.6 still count as 7.6.
        if (context.fileRelease <= 7.6 + 1e-9)
            sectionio::NeedLine(file, notEnough);

        // The number of lines would be 1 either way, as ExpectedGlobalMotionCount applies the same
        // minimum. Storing 2 passes the corrected mesh number on to the caller.
        if (context.motionType == 2 && context.noMeshes < 2)
            context.noMeshes = 2;
        const int globals = ExpectedGlobalMotionCount(context.motionType, context.noMeshes);
        for (int i = 0; i < globals; ++i) {
            line = sectionio::NeedLine(file, "GLOBAL MOTION");
            int id = 1;
            // A line holding only the ID gives slip 0.0, not the 1.0 of a new CMotionGlobal.
            double slip = 0.0;
            sectionio::ReadValues("GLOBAL MOTION", 1, 2, line, "%d %lf", &id, &slip);
            CMotionGlobal global;
            global.m_id = id;
            global.m_suberiS = slip;
            m_globalMotions.push_back(global);
        }

        if (context.motionType == 3) {
            const char* deform = "DEFORM MOTION: not enough parameters";
            line = sectionio::NeedLine(file, deform);
            double p0 = 0, p1 = 0;
            int rigid = 0, deformable = 0, control = 0;
            sectionio::ReadValues(deform, 4, 5, line, "%lf %lf %d %d %d", &p0, &p1, &rigid, &deformable, &control);
            rigid = sectionio::InRangeOr(rigid, 0, INT_MAX, 0, "NO_RIGID_MAT_IDS");
            deformable = sectionio::InRangeOr(deformable, 0, INT_MAX, 0, "NO_DEFORM_MAT_IDS");
            m_position0 = p0;
            m_position1 = p1;
            m_controlVolumeId = control;
            const auto rigidIds =
                sectionio::ReadIntList(file, rigid, "* DEFORM MOTION: LIST_OF_RIGID_MATERIALS * ");
            context.rigidMaterialIds.insert(context.rigidMaterialIds.end(), rigidIds.begin(), rigidIds.end());
            // Taken before the next list is read, because that reading moves the current line on.
            context.rigidIdsLine = readnotes::CurrentLine();
            const auto deformIds =
                sectionio::ReadIntList(file, deformable, "* DEFORM MOTION: LIST_OF_DEFORM_MATERIALS * ");
            context.deformMaterialIds.insert(context.deformMaterialIds.end(), deformIds.begin(), deformIds.end());
            context.deformIdsLine = readnotes::CurrentLine();
        }

        // The file holds no names, so they are made here, once both lists are complete. Motions
        // sharing the ID of a global motion get the same name; one without a match keeps the name
        // it has.
        for (const CMotionGlobal& global : m_globalMotions)
            for (CMotion& motion : m_motions)
                if (motion.m_motionId == global.m_id)
                    motion.m_name = "GlobalMotion [" + std::to_string(global.m_id) + "]";
        return 1;
    } catch (const sectionio::SectionError& error) {
        sectionio::ShowSectionError("Error reading input file:%s", error.text, platform::MB_ICONERROR);
        return 0;
    }
}
