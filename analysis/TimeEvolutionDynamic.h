#pragma once
// The dynamic motion definition: the one-dimensional equation of motion of the moving part,
// written inside the block of the time evolution of kind 3.

#include "analysis/TimeEvolution.h"

#include <cstdio>
#include <string>
#include <vector>

class CTimeEvolutionDynamic {
public:
    CTimeEvolutionDynamic() = default;
    virtual ~CTimeEvolutionDynamic() = default;
    CTimeEvolutionDynamic(const CTimeEvolutionDynamic&) = default;
    CTimeEvolutionDynamic& operator=(const CTimeEvolutionDynamic&) = default;

    // Defaults, empty lists, PSIM ids 0 (a new project must not inherit the last one's ids).
    void Reset();

    // `forceMaterialIds`: ids of the volume materials whose force flag is set, in list order.
    int WriteDynamic(std::FILE* file, const std::vector<int>& forceMaterialIds) const;
    // Appends the springs, dampers and forces read; the material ids named by the block go to
    // `forceMaterialIds` (the caller sets the force flag of those materials). 1 or 0.
    int ReadDynamic(std::FILE* file, std::vector<int>& forceMaterialIds);

    // The ids the block writes: the marked materials for FORCE_TYPE 0, none for FORCE_TYPE 1.
    std::vector<int> WrittenMaterialIds(const std::vector<int>& forceMaterialIds) const;
    // Why the definition could not be read back as saved; empty when fine.
    std::string CheckBeforeSave(const std::vector<int>& forceMaterialIds) const;
    // FORCE_TYPE 0 with no marked material: no electromagnetic force drives the motion. The
    // text that tells the user so, empty otherwise.
    std::string SaveWarning(const std::vector<int>& forceMaterialIds) const;

    double m_initialPosition = 0.0;
    double m_initialVelocity = 0.0;
    double m_positionError = 0.0;
    double m_lowerLimit = 0.0;
    double m_upperLimit = 0.0;
    double m_lowerReflection = 0.0;
    double m_upperReflection = 0.0;
    double m_mass = 0.0;
    double m_constForce = 0.0;
    double m_staticFriction = 0.0;
    int m_constForceTimeId = 0;
    int m_springCountRead = 0;
    int m_damperCountRead = 0;
    int m_forceCountRead = 0;
    std::vector<CTimeEvolution> m_springs; // kinds 311, 312
    std::vector<CTimeEvolution> m_dampers; // kinds 321, 322, 323
    std::vector<CTimeEvolution> m_forces;  // kind 331
    int m_forceType = 1;                   // 1 predefined materials, 0 marked materials
    double m_regionFactor = 1.0;
    int m_matIdCount = 0;
    int m_psimId = 0;
    int m_psimForce = 0;
    int m_psimPosition = 0;
};
