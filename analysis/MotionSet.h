#pragma once
// Motions and global motions of a model with motion, and the MOTION section.

#include <cstdio>
#include <string>
#include <vector>

class CMotion {
public:
    virtual ~CMotion() = default;

    // Keyword line and row of this motion in the MOTION section.
    void Write(std::FILE* file) const;
    // "Rotation" or "Translation".
    std::string GetKindText() const;

    std::string m_name = "Unnamed";
    int m_rotation = 0; // 1 rotation, 0 translation
    int m_xTimeId = -1; // 0 or -1: none
    int m_yTimeId = -1;
    int m_zTimeId = -1;
    int m_phiTimeId = -1;
    int m_coordId = 0; // 0: global system
    int m_motionId = 1;
};

class CMotionGlobal {
public:
    virtual ~CMotionGlobal() = default;
    void Reset() { *this = CMotionGlobal(); }

    int m_id = 0; // the MOTION_ID it applies to
    double m_suberiS = 1.0;
};

// What the MOTION section needs of the rest of the model, and what it hands back.
struct MotionModelContext {
    int motionType = 0;
    int noMeshes = 1;               // slide motion reads one global line per mesh after the first
    double fileRelease = 11.1;      // 7.6 and older have one more line after the motion rows
    std::vector<int> rigidMaterialIds;  // written for mesh deformation; filled on reading
    std::vector<int> deformMaterialIds; // likewise
    long rigidIdsLine = 0;              // the lines that held them (for what is told about them)
    long deformIdsLine = 0;
};

class CMotionSet {
public:
    CMotionSet() = default;
    virtual ~CMotionSet() = default;

    void Reset();

    // Global-motion lines the reader expects for this motion type and number of meshes.
    static int ExpectedGlobalMotionCount(int motionType, int noMeshes);

    // Always writes the whole section the reader expects, also with no motion defined; the
    // global-motion lines are exactly the expected number (missing ones as (i, 1.0)).
    int WriteMotion(std::FILE* file, const MotionModelContext& context) const;
    // Global motions beyond what the reader expects would be lost on saving; empty when fine.
    std::string CheckBeforeSave(int motionType, int noMeshes) const;
    // Gives a model with motion the global motions its motion type and meshes take: missing ones
    // as the writer writes them, the ones beyond dropped. The text naming what was dropped, for
    // the user; empty when nothing was. Motion type 0 keeps the list as it is.
    std::string FitGlobalMotions(int motionType, int noMeshes);
    // Appends what it reads; a slide model with fewer than 2 meshes gets 2 in
    // `context.noMeshes`, and the rigid and deformable material ids are appended there.
    int ReadMotion(std::FILE* file, MotionModelContext& context);

    std::vector<CMotionGlobal> m_globalMotions;
    double m_position0 = 0.0;
    double m_position1 = 0.0;
    double m_thetaMotion = 0.5;
    int m_controlVolumeId = 0;
    std::vector<CMotion> m_motions;
};
