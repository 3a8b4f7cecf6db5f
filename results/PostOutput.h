#pragma once
// The output request: which post files the solver writes and in which format, which
// materials they cover, and what its 'output' file reports. Written and read as one
// section of the solver input file.
//
// Three selections live on the materials (post-file output, B integral, nodal-force
// region) and one on the coils (B integral); the writer gathers them from the views
// passed in. The reader keeps the ids it finds in pending lists, because materials and
// sources come later in the file; their readers apply them through ApplyMaterialLists
// and ApplyCoilList.

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "common/ValueTypes.h"
#include "results/PostOutputLoop.h"

namespace postProcessor {

// A material as the output request sees it, for writing.
struct CPostOutputMaterialFlags {
    int m_id = 0;
    int m_outputInPostFile = 1;
    int m_bIntegMaterial = 0;
    int m_nodalForceRegion = -1; // 0-based region, -1 none
};

// A material's flags to be set from the pending lists after the material list is read.
struct CPostOutputMaterialRef {
    int m_id = 0;
    int* m_outputInPostFile = nullptr;
    int* m_bIntegMaterial = nullptr;
    int* m_nodalForceRegion = nullptr;
};

// A coil (a COIL field source), in the order of the field-source list.
struct CPostOutputCoilFlags {
    int m_seriesNo = 0;
    int m_bIntegCoil = 0;
};
struct CPostOutputCoilRef {
    int m_seriesNo = 0;
    int* m_bIntegCoil = nullptr;
};

// The post formats in the order the output request lists them.
inline constexpr int kPostFormatCount = 8;
extern const char* const PostFormatListTexts[kPostFormatCount];
int PostFormatIndexToCode(int index);
int PostFormatCodeToIndex(int code);

inline constexpr const char* kNodalForceRegionMismatchText =
    "Nodal Force region definition is not compatible with domain definition.\n\n"
    "Press 'OK' to continue discarding Nodal Force region definition,\n"
    "'Cancel' to stop loading file.";

class CPostOutput {
public:
    CPostOutput() { SetDefaults(); }
    virtual ~CPostOutput() = default;
    CPostOutput(const CPostOutput&) = default;
    CPostOutput& operator=(const CPostOutput&) = default;

    void SetDefaults();

    // Appends the section; returns 1 when the stream took every byte.
    int WriteSection(std::FILE* file, std::span<const CPostOutputMaterialFlags> materials,
                     std::span<const CPostOutputCoilFlags> coils) const;
    // Reads the section from its first value line; 1, or 0 after "Error reading data
    // file: %s". The file stays open: its owner closes it.
    int ReadSection(std::FILE* file);

    // Applied at the end of the material list section: 1, or 0 when the user cancels the
    // load at the nodal-force region question.
    int ApplyMaterialLists(std::span<const CPostOutputMaterialRef> materials);
    // Applied at the END line of the SOURCE block, on the COIL sources only.
    void ApplyCoilList(std::span<const CPostOutputCoilRef> coils) const;

    // Nodal-force code of the force line, from the materials' region assignment.
    int NodalForceCode(std::span<const CPostOutputMaterialFlags> materials) const;

    std::vector<int> m_outputMaterialIds;
    int m_postFileFormat;
    int m_elemOut;
    int m_nodeOut;
    int m_surfaceOption;
    int m_average;
    int m_wide;
    int m_meshFile;
    int m_currentFile;
    int m_magneticFile;
    int m_forceJBFile;
    int m_forceNodalFile;
    int m_elementFile;
    int m_magnetizationFile;
    int m_ironLossFile;
    int m_displacementFile;
    int m_heatFile;
    int m_coilForceFile;
    int m_outputA;
    int m_outputV;
    int m_magneticEnergy;
    int m_jouleLoss;
    int m_outputMesh;
    int m_ironLossKind;
    double m_ironLossFrequency;
    double m_ironLossAlpha;
    double m_ironLossBeta;
    double m_ironLossGamma;
    int m_integral;
    int m_integPointChoice;
    int m_currentFlux;
    int m_magneticFlux;
    int m_nodalForce;
    int m_lorentzForce;
    std::vector<CPostOutputLoop> m_loops;
    int m_loopReadOption;
    std::vector<int> m_fluxSurfaces;
    int m_symmetryX;
    int m_symmetryY;
    int m_symmetryZ;
    int m_rotation;
    std::vector<CPoints> m_integPoints;
    std::vector<int> m_integMaterialIds;
    std::vector<int> m_integCoilIds;
    int m_nodalForceMode;
    int m_integOption;
    int m_meshInput;
    std::vector<CPairInt> m_nodalForcePairs; // (region index, material id)
    std::vector<int> m_regionMaterialCounts;

private:
    // The section's value lines; a line that cannot be read raises sectionio::SectionError.
    void ReadValueLines(std::FILE* file);
    void ReadLoops(std::FILE* file);
};

// The message of a request section whose values under `banner` (a comment line) could not be read.
std::string PostOutputReadError(const std::string& banner);

} // namespace postProcessor
