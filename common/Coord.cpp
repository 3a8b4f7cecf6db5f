/*
 * Holds a coordinate frame, moves it to and from its text block, and checks or repairs its axes.
 * Read takes the axes as they stand in the file and does not touch m_ey, so Orthonormalize has to
 * run after it before EY or unit axes are relied on. CoordAxesProblem runs the same Orthonormalize
 * on a scratch frame, so the check and the real calculation agree on what is degenerate.
 */
#include "common/Coord.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

#include <cmath>

namespace {

double Length(const CPoints& p)
{
    return std::hypot(p.m_x, p.m_y, p.m_z); // no overflow for long vectors
}

} // namespace

CCoord::CCoord()
{
    m_ex.m_x = 1.0;
    m_ez.m_z = 1.0;
}

int CCoord::Read(std::FILE* file, int listIndex)
{
    m_listIndex = listIndex;
    int id = 0, type = 0;
    // Id, origin and axes go through locals and are stored after the third line has been read, so
    // a failed read leaves those members as they were.
    CPoints origin, ex, ez;
    try {
        const char* label = "* COORDINATE *";
        sectionio::NeedValues(label, 5, sectionio::NeedLine(file, label), "%d%d%lf%lf%lf", &id, &type, &origin.m_x,
                              &origin.m_y, &origin.m_z);
        // The solver keeps the type the system had (Cartesian for a new one) for a TYPE other
        // than 1 or 2.
        if (type == 1 || type == 2)
            m_type = type - 1;
        else
            sectionio::TellKept("TYPE", type, m_type + 1);
        sectionio::NeedValues(label, 3, sectionio::NeedLine(file, label), "%lf%lf%lf", &ex.m_x, &ex.m_y, &ex.m_z);
        sectionio::NeedValues(label, 3, sectionio::NeedLine(file, label), "%lf%lf%lf", &ez.m_x, &ez.m_y, &ez.m_z);
    } catch (const sectionio::SectionError& error) {
        sectionio::ShowSectionError("Error reading data file: %s", error.text, platform::MB_ICONERROR);
        return 0;
    }
    m_id = id;
    SetDefaultName(id);
    m_origin = origin;
    m_ex = ex;
    m_ez = ez;
    return 1;
}

int CCoord::Write(std::FILE* file) const
{
    std::fprintf(file, "* COORD_ID * TYPE   *    X0    *    Y0    *    Z0   *\n");
    // The file counts types from 1 and m_type from 0, so the 1 taken off in Read is added back
    // here.
    std::fprintf(file, "     %3d       %1d %10.7g %10.7g %10.7g\n", m_id, m_type + 1, m_origin.m_x, m_origin.m_y,
                 m_origin.m_z);
    std::fprintf(file, "*                   *   EX_X   *   EX_Y   *   EX_Z  *\n");
    std::fprintf(file, "                 %10.7g %10.7g %10.7g\n", m_ex.m_x, m_ex.m_y, m_ex.m_z);
    std::fprintf(file, "*                   *   EZ_X   *   EZ_Y   *   EZ_Z  *\n");
    std::fprintf(file, "                 %10.7g %10.7g %10.7g \n", m_ez.m_x, m_ez.m_y, m_ez.m_z);
    return std::ferror(file) ? 0 : 1;
}

void CCoord::SetDefaultName(int id)
{
    m_name = "COORD[" + std::to_string(id) + "]";
}

bool CCoord::Orthonormalize()
{
    constexpr double kTiny = 1e-12;
    double lz = Length(m_ez);
    // An infinite length passes the lower limit but would divide the axis to zero or NaN, hence
    // the separate finite test.
    if (std::isfinite(lz) && lz >= kTiny) {
        CPoints ez = Pt(m_ez.m_x / lz, m_ez.m_y / lz, m_ez.m_z / lz);
        double d = m_ex.m_x * ez.m_x + m_ex.m_y * ez.m_y + m_ex.m_z * ez.m_z;
        // Takes the part along EZ out of EX. With EZ (0,0,2) and EX (3,0,4), ez is (0,0,1), d is 4
        // and ex is (3,0,0), which gives EX (1,0,0) and EY (0,1,0).
        CPoints ex = Pt(m_ex.m_x - d * ez.m_x, m_ex.m_y - d * ez.m_y, m_ex.m_z - d * ez.m_z);
        double lx = Length(ex);
        if (std::isfinite(lx) && lx >= kTiny) {
            m_ez = ez;
            m_ex = Pt(ex.m_x / lx, ex.m_y / lx, ex.m_z / lx);
            m_ey = Pt(m_ez.m_y * m_ex.m_z - m_ez.m_z * m_ex.m_y, m_ez.m_z * m_ex.m_x - m_ez.m_x * m_ex.m_z,
                         m_ez.m_x * m_ex.m_y - m_ez.m_y * m_ex.m_x);
            return true;
        }
    }
    // A degenerate frame would give NaN axes in every transform built on it.
    m_ex = Pt(1, 0, 0);
    m_ey = Pt(0, 1, 0);
    m_ez = Pt(0, 0, 1);
    return false;
}

CPoints NormalizedOrUnchanged(const CPoints& v)
{
    const double length = Length(v);
    if (length == 0.0 || !std::isfinite(length))
        return v;
    return Pt(v.m_x / length, v.m_y / length, v.m_z / length);
}

std::string CoordAxesProblem(const CPoints& ex, const CPoints& ez)
{
    auto zero = [](const CPoints& v) {
        const double l = Length(v);
        return !std::isfinite(l) || l < 1e-12;
    };
    if (zero(ex))
        return "The local unit vector x must not be zero.";
    if (zero(ez))
        return "The local unit vector z must not be zero.";
    CCoord frame;
    // With both axes at unit length, what is left of x is the sine of the angle to z, so the limit
    // in Orthonormalize judges direction, not length. Zero axes were refused above, which leaves
    // parallel ones as the reason for a failure.
    frame.m_ex = NormalizedOrUnchanged(ex);
    frame.m_ez = NormalizedOrUnchanged(ez);
    if (!frame.Orthonormalize())
        return "The local unit vectors x and z must not be parallel.";
    return {};
}

std::string CoordIdProblem(const std::vector<CCoord>& coords, int index, int id)
{
    if (index == 0)
        return id == 0 ? std::string() : "The global coordinate system keeps the index 0.";
    if (id < 1)
        return "The index of a local coordinate system must be 1 or more.";
    for (std::size_t i = 0; i < coords.size(); ++i)
        if (static_cast<int>(i) != index && coords[i].m_id == id)
            return "The index " + std::to_string(id) + " is already used by another coordinate system.";
    return {};
}
