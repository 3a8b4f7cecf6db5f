#pragma once
// A local coordinate system (Cartesian or cylindrical): origin, local x axis EX and local z
// axis EZ; EY is derived. Materials and field sources refer to it by id.

#include "common/ValueTypes.h"

#include <cstdio>
#include <string>
#include <vector>

class CCoord {
public:
    CCoord();
    virtual ~CCoord() = default;

    // One system block of the COORDINATE section. Read returns 0 after showing
    // "Error reading data file: * COORDINATE *"; the caller owns (and closes) the file.
    int Read(std::FILE* file, int listIndex);
    int Write(std::FILE* file) const; // 0 when the stream reports an error
    void SetDefaultName(int id);

    // Makes EZ and EX unit vectors, EX perpendicular to EZ, and EY = EZ x EX. When EZ, or EX
    // without its EZ part, has no length, the axes become the global ones and false is returned.
    bool Orthonormalize();

    int m_id = 0;
    int m_listIndex = 0;
    std::string m_name = "NewCoordSys";
    int m_type = 0; // 0 Cartesian, 1 cylindrical
    CPoints m_origin;
    CPoints m_ex;
    CPoints m_ez;
    CPoints m_ey;
};

// Name of entry 0 of the document's list, which is never written to the input file.
inline constexpr const char* kGlobalCoordName = "Global coordinate system";

// The vector divided by its length in double precision; a zero or non-finite length leaves it
// as it is.
CPoints NormalizedOrUnchanged(const CPoints& v);
// Why a system with these axes gives no frame, as the page tells the user; empty when it does.
// A zero axis, or a local x parallel to the local z, would give NaN axes in every transform.
std::string CoordAxesProblem(const CPoints& ex, const CPoints& ez);
// Why `id` cannot be the id of entry `index` of the document's list; empty when it can. Only
// the global system (entry 0) has id 0, and ids are unique, since sources refer to them.
std::string CoordIdProblem(const std::vector<CCoord>& coords, int index, int id);
