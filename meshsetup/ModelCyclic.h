#pragma once
// Cyclic (periodic) symmetry directions and the sliding surfaces of a sliding motion,
// carried by the CYCLIC section right after the far-boundary section.

#include "common/ValueTypes.h"

#include <cstdio>
#include <vector>

enum CyclicType { CYCLIC_NONE = 0, CYCLIC_TRANSLATIONAL = 1, CYCLIC_ROTATIONAL = 2, CYCLIC_CLAW = 3, CYCLIC_HELICAL = 4 };

// One symmetry direction.
struct MultiCyclic {
    int m_type = CYCLIC_TRANSLATIONAL;
    int m_antisymmetry = 0;
    CPoints m_distance;
    double m_angle = 0.0;
    double m_pitch = 1.0;
    double m_separateAngle = 90.0;
};

class CModelSlidingSurface {
public:
    virtual ~CModelSlidingSurface() = default;

    // slideMatFirst is SLIDE_MAT of the first value line (-1: several surfaces).
    int WriteSlidingSurface(std::FILE* file, int lineInput, int slideMatFirst) const;
    int ReadSlidingSurface(std::FILE* file, int lineInput, int slideMatFirst);

    int m_slideNdiv = 0;
    int m_slideMat = 0;
    double m_fitness = 0.0;
    CPoints m_lineStart;
    CPoints m_lineEnd;
    int m_meshNo = 0;

private:
    friend class CModelCyclic;
    void ReadLines(std::FILE* file, int lineInput, int slideMatFirst);
};

class CModelCyclic {
public:
    CModelCyclic();
    virtual ~CModelCyclic() = default;

    void Reset();

    // The layout depends on the release of the file: directions before the sliding
    // surfaces from 9.4 on, SEPARATE_ANGLE lines from 11.1 on.
    int WriteCyclic(std::FILE* file, double release);
    int WriteDirections(std::FILE* file, double release) const;
    // Returns 1, or 0 after showing the message of the failing line.
    int ReadCyclic(std::FILE* file, double release);
    int ReadDirections(std::FILE* file, double release);

    int m_nCyclic = 0;
    std::vector<MultiCyclic> m_directions;
    int m_slideNdiv = 1;
    int m_slideMat = 1;
    int m_lineInput = 0;
    int m_noSlidingSurfaces = 0;
    double m_fitness = 1.0;
    std::vector<CModelSlidingSurface> m_slidingSurfaces;

private:
    void ReadCyclicLines(std::FILE* file, double release);
    void ReadDirectionLines(std::FILE* file, double release);
};
