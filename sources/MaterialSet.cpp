/*
 * Keeps a model's volume and surface materials with their B-H curves, and moves them to and from
 * the solver input file. CMaterialSet::Read takes the counts, lets each new material read its own
 * lines, and then reads the optional thin-element block; ReadBHCurves follows later, because it
 * compares the curves with the materials already held. Optional blocks carry no mark of their own:
 * a sign or flag on the material's main line announces them, so writer and reader must apply the
 * same tests in the same order. Line readers throw SectionError, and the public Read methods turn
 * it into a message and 0.
 */
#include "sources/MaterialSet.h"

#include "common/LineFunctions.h"
#include "common/ReadNotes.h"
#include "common/SectionReading.h"
#include "mesh/MeshData.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

using sectionio::NeedLine;
using sectionio::SectionError;

namespace {

// Both texts go to ShowSectionError together with the title of the section that failed.
constexpr const char* kListError = "Error reading input file:\n %s.\n Exit before completing";
constexpr const char* kFileError = "Error reading file: %s";

// The value as the file will hold it: the reader decides on the printed number, so the
// writer decides its optional blocks on that number too.
double Printed(const char* format, double value) {
    // Example: 0.999999 through "%9.5g" becomes "1" and comes back as exactly 1.0. A huge value
    // through "%lf" is cut at 63 characters but keeps its sign and stays non-zero, which is what
    // the callers using that format test.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return std::strtod(buffer, nullptr);
}

// An empty line counts as blank. The unsigned char parameter matters: isspace is undefined for
// negative char values.
bool IsBlank(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Reads the line that all the anisotropy and packing blocks share: a coordinate id and three
// factors. All four values are required, since a short line means that the announced block is not
// there.
void ReadFactors(std::FILE* file, const char* error, int& coordId, CPoints& factors) {
    std::string line = NeedLine(file, error);
    if (ScanLine(line.c_str(), "%d %lf %lf %lf", &coordId, &factors.m_x, &factors.m_y, &factors.m_z) < 4)
        throw SectionError{error};
}

// Selects the short EPS and SIGMA line instead of the long magnetic one. Writer and reader both
// ask here, so a file has to be read with the kind of analysis it was written for. In these
// analyses the m_mu fields hold EPS.
bool IsElectric(int analysisType) { return analysisType == 4 || analysisType == 5; }

} // namespace

// ---------------------------------------------------------------- curve numbering

int CBHCurveNumbering::Number(int curveId) const {
    // Turns a curve's id into its place in the list, counted from 1, which is the number the file
    // uses. With curves of ids 2, 5 and 9, id 5 gives 2 and id 7 gives 0. Without a list the id is
    // returned unchanged.
    if (curveId <= 0)
        return 0;
    if (!m_curves)
        return curveId;
    for (size_t i = 0; i < m_curves->size(); ++i)
        if ((*m_curves)[i] && (*m_curves)[i]->m_id == curveId)
            return static_cast<int>(i) + 1;
    // A deleted curve: no curve rather than whichever curve now has that number.
    return 0;
}

// ---------------------------------------------------------------- iron loss

int CMaterialIronLoss::Read(std::FILE* file) {
    // Needs all four values; the line is there only when the material's IRON_LOSS flag is 1.
    std::string line = NeedLine(file, "* IRON LOSS *");
    if (ScanLine(line.c_str(), "%d %lf %lf %lf", &m_coordId, &m_massDensity, &m_ke, &m_kh) < 4)
        throw SectionError{"* IRON LOSS *"};
    return 1;
}

// The result covers the whole stream, not just this block, because ferror stays set after an
// earlier failed write.
int CMaterialIronLoss::Write(std::FILE* file) const {
    std::fputs("* IRON_LOSS *\n", file);
    std::fputs("* COORDINATE_ID *  MASS_DENSITY *  KE   *  KH  *\n", file);
    std::fprintf(file, "     %3d           %14.8e  %14.8e %14.8e\n", m_coordId, m_massDensity, m_ke, m_kh);
    return std::ferror(file) ? 0 : 1;
}

// ---------------------------------------------------------------- material base

int CMaterialProperty::WriteSigmaAnisotropy(std::FILE* file) const {
    // Shared by the volume and surface writers. The caller must have written SIGMA with a minus
    // sign, otherwise the reader does not expect this block.
    std::fputs("* ANISOTROPY SIGMA *\n", file);
    std::fputs("* COORDINATE_ID *      FX   *    FY    *    FZ   *\n", file);
    std::fprintf(file, "     %3d    %-14.8g  %-14.8g %-14.8g\n", m_sigmaAnisoCoordId, m_sigmaAnisoFactors.m_x,
                 m_sigmaAnisoFactors.m_y, m_sigmaAnisoFactors.m_z);
    return std::ferror(file) ? 0 : 1;
}

// ---------------------------------------------------------------- volume material

int CMaterialPropertyVolume::Write(std::FILE* file, int analysisType, const CBHCurveNumbering& curves) const {
    // A sign carries an anisotropy flag only where a block follows; a value that prints
    // as 0 cannot carry it, so it gets neither the sign nor the block.
    if (IsElectric(analysisType)) {
        // Each electric analysis writes only its own block: EPS for 4, SIGMA for 5, so at most one
        // of the two is true. Example: EPS 2.5 with anisotropy in analysis 4 is written as -2.5
        // with a block; the reader sees the sign, reads the factors and keeps 2.5.
        const bool epsBlock = analysisType == 4 && m_muAniso && Printed("%14.8g", m_mu) != 0.0;
        const bool sigmaBlock = analysisType == 5 && m_sigmaAniso && Printed("%14.8g", m_sigma) != 0.0;
        std::fputs("* MAT_ID  *  EPS * SIGMA \n", file);
        std::fprintf(file, "   %5d      %14.8g   %14.8g\n", m_id, epsBlock ? -m_mu : m_mu,
                     sigmaBlock ? -m_sigma : m_sigma);
        if (epsBlock || sigmaBlock) {
            const int coord = epsBlock ? m_muAnisoCoordId : m_sigmaAnisoCoordId;
            const CPoints& f = epsBlock ? m_muAnisoFactors : m_sigmaAnisoFactors;
            std::fputs("* ANISOTROPY EPS *\n", file);
            std::fputs("* COORDINATE_ID *    FX    *    FY    *    FZ   *\n", file);
            std::fprintf(file, "     %3d           %14.8g  %14.8g %14.8g\n", coord, f.m_x, f.m_y, f.m_z);
        }
        return std::ferror(file) ? 0 : 1;
    }

    // The file holds the curve's list position, so this number can differ from m_bhCurveId after a
    // curve has been removed. A curve that is gone gives 0 and makes the material linear in the
    // file.
    const int curve = curves.Number(m_bhCurveId);
    const double packing = m_packing ? m_packingFactor : 1.0;
    const bool sigmaBlock = m_sigmaAniso && Printed("%9.5g", m_sigma) != 0.0;
    // The combined BH and MU block uses the same coordinate id and factors as the plain MU block,
    // so the plain one gives way when both flags are set.
    const bool muBlock = !m_bhMuAniso && m_muAniso && Printed("%9.5g", m_mu) != 0.0;
    // The reader expects a packing line only for a curve of 1 or more and a factor other than 1
    // and 0. The factor is tested as printed: 0.999999 is written as 1, so a block after it would
    // be read as the next section's line.
    const double printedPacking = Printed("%9.5g", packing);
    const bool packingBlock = curve >= 1 && printedPacking != 1.0 && printedPacking != 0.0;

    std::fputs("* MAT_ID  *  POTENTIAL * B_H_CURVE_ID   *  SIGMA  *       MU       * PACKING * ANISOTROPY * IRON_LOSS \n",
               file);
    // A potential of 0 stands for the total potential; any other number means reduced and is the
    // potential's own number.
    std::fprintf(file, "   %3d        %1d         %3d            %9.5g     %9.5g %9.5g   %2d     %2d\n", m_id,
                 m_reducedPotential ? m_potentialNo : 0, curve, sigmaBlock ? -m_sigma : m_sigma, muBlock ? -m_mu : m_mu,
                 packing, m_bhMuAniso ? 1 : 0, m_ironLossOn ? 1 : 0);
    // From here the order is fixed: SIGMA, MU, BH and MU, packing, iron loss. The reader takes the
    // announced blocks one after another by position, so a swapped pair would be read into the
    // wrong fields.
    if (sigmaBlock)
        WriteSigmaAnisotropy(file);
    if (muBlock) {
        std::fputs("* ANISOTROPY MU *\n", file);
        std::fputs("* COORDINATE_ID *   FX   *   FY   *   FZ  *\n", file);
        std::fprintf(file, "     %3d    %14.8g  %14.8g %14.8g\n", m_muAnisoCoordId, m_muAnisoFactors.m_x,
                     m_muAnisoFactors.m_y, m_muAnisoFactors.m_z);
    }
    if (m_bhMuAniso) {
        std::fputs("* ANISOTROPY BH & MU *\n", file);
        std::fputs("* COORD_ID * BH_X * BH_Y * BH_Z * MU_X * MU_Y * MU_Z *\n", file);
        std::fprintf(file, "     %3d    %3d   %3d   %3d   %14.8g  %14.8g %14.8g\n", m_muAnisoCoordId,
                     curves.Number(m_bhCurveIdX), curves.Number(m_bhCurveIdY), curves.Number(m_bhCurveIdZ),
                     m_muAnisoFactors.m_x, m_muAnisoFactors.m_y, m_muAnisoFactors.m_z);
    }
    if (packingBlock) {
        std::fputs("* PACKING *\n", file);
        std::fputs("* COORDINATE_ID *   DX   *   DY   *   DZ  *\n", file);
        std::fprintf(file, "     %3d   %14.8g %14.8g %14.8g\n", m_packingCoordId, m_packingDirection.m_x,
                     m_packingDirection.m_y, m_packingDirection.m_z);
    }
    if (m_ironLossOn)
        m_ironLoss.Write(file);
    return std::ferror(file) ? 0 : 1;
}

// Fills the material from its main line and the blocks that line announces. It only switches the
// anisotropy, packing and iron loss flags on, so it expects a material where they are off. Errors
// leave as SectionError for the caller to show.
void CMaterialPropertyVolume::ReadLines(std::FILE* file, int analysisType, std::vector<int>* potentialIds) {
    if (IsElectric(analysisType)) {
        std::string line = NeedLine(file, "* MAT_ID  *  EPS * SIGMA *");
        int id = 0;
        double eps = 1.0, sigma = 1.0;
        // The id and EPS are required; a missing SIGMA stays at 1.0 and is passed to TellShort.
        const int n = ScanLine(line.c_str(), "%d %lf %lf", &id, &eps, &sigma);
        if (n < 2)
            throw SectionError{"* MAT_ID  *  EPS * SIGMA *"};
        sectionio::TellShort(n, 3, line);
        m_id = id;
        // Unlike the writer, which puts out one block at most, the reader follows both signs, EPS
        // first. The sign is only the announcement and is taken off below.
        if (eps < 0.0) {
            m_muAniso = 1;
            ReadFactors(file, "* EPS ANISO *", m_muAnisoCoordId, m_muAnisoFactors);
        }
        if (sigma < 0.0) {
            m_sigmaAniso = 1;
            ReadFactors(file, "* SIGMA ANISO *", m_sigmaAnisoCoordId, m_sigmaAnisoFactors);
        }
        m_mu = std::fabs(eps);
        m_sigma = std::fabs(sigma);
        return;
    }

    std::string line = NeedLine(file, "* MAT_ID  *  POTENTIAL *");
    int id = 0, potential = 0, curve = 0, aniso = 0, ironLoss = 0;
    double sigma = 0.0, mu = 0.0, packing = 1.0;
    const int n = ScanLine(line.c_str(), "%d %d %d %lf %lf %lf %d %d", &id, &potential, &curve, &sigma, &mu, &packing,
                           &aniso, &ironLoss);
    // The first five values are required. A shorter line leaves packing at 1 and both flags at 0,
    // which announce no block.
    if (n < 5)
        throw SectionError{"* MAT_ID  *  POTENTIAL *"};
    sectionio::TellShort(n, 8, line);
    // The solver takes IRON_LOSS 1 and ANISOTROPY 1 (3 fails below); other values switch nothing on.
    ironLoss = sectionio::InRangeOr(ironLoss, 0, 1, 0, "IRON_LOSS");
    if (aniso != 3)
        aniso = sectionio::InRangeOr(aniso, 0, 1, 0, "ANISOTROPY");
    if (packing < 0.0)
        sectionio::Told(line, "PACKING " + ShortestText(packing) + ": read as " + ShortestText(-packing));
    m_id = id;
    if (potential == 0) {
        m_reducedPotential = 0;
    } else {
        m_reducedPotential = 1;
        m_potentialNo = potential;
        // Gathers the potential numbers in use, each once; number 1 is left out. Two materials
        // with potential 3 add a single 3. The list may be null when the caller does not want
        // them.
        if (potential != 1 && potentialIds &&
            std::find(potentialIds->begin(), potentialIds->end(), potential) == potentialIds->end())
            potentialIds->push_back(potential);
    }
    if (curve < 1) {
        m_bhCurveId = 0;
        m_nonlinear = 0;
    } else {
        m_bhCurveId = curve;
        m_nonlinear = 1;
    }
    m_sigma = sigma;
    m_mu = mu;
    m_packingFactor = packing;
    if (ironLoss == 1)
        m_ironLossOn = 1;
    // The tests use the signed local values; the fields lose their signs only at the end, after
    // all blocks are read.
    if (sigma < 0.0) {
        m_sigmaAniso = 1;
        ReadFactors(file, "* SIGMA ANISO *", m_sigmaAnisoCoordId, m_sigmaAnisoFactors);
    }
    if (mu < 0.0) {
        m_muAniso = 1;
        ReadFactors(file, "* MIU ANISO *", m_muAnisoCoordId, m_muAnisoFactors);
    }
    // Fills the same coordinate id and factors as the plain MU block and so replaces them if both
    // are in the file. The coordinate id and three curve numbers are required; missing factors
    // keep the values they had.
    if (aniso == 1) {
        m_bhMuAniso = 1;
        std::string bh = NeedLine(file, "* ANISOTROPY(1) *");
        const int read = ScanLine(bh.c_str(), "%d %d %d %d %lf %lf %lf", &m_muAnisoCoordId, &m_bhCurveIdX,
                                  &m_bhCurveIdY, &m_bhCurveIdZ, &m_muAnisoFactors.m_x, &m_muAnisoFactors.m_y,
                                  &m_muAnisoFactors.m_z);
        if (read < 4)
            throw SectionError{"* ANISOTROPY(1) *"};
        sectionio::TellShort(read, 7, bh);
    }
    // A packing factor other than 1 is kept switched on, so that it is written back as
    // read; only a nonlinear material carries the packing direction block.
    if (packing != 1.0)
        m_packing = 1;
    // Example: curve 2 with packing 0.95 reads a direction line; curve 0 with packing 0.95 keeps
    // the factor but reads none, just as the writer leaves it out.
    if (m_nonlinear && packing != 1.0 && packing != 0.0)
        ReadFactors(file, "* PACKING *", m_packingCoordId, m_packingDirection);
    if (aniso == 3)
        throw SectionError{"* 2D ANISOTROPY(3) *"};
    if (m_ironLossOn)
        m_ironLoss.Read(file);
    m_sigma = std::fabs(m_sigma);
    m_mu = std::fabs(m_mu);
    m_packingFactor = std::fabs(m_packingFactor);
}

// Reads a single material and shows its own message. CMaterialSet::Read calls ReadLines directly
// instead, so that a failure there is caught and told once for the whole list.
int CMaterialPropertyVolume::Read(std::FILE* file, int analysisType, std::vector<int>* potentialIds) {
    try {
        ReadLines(file, analysisType, potentialIds);
    } catch (const SectionError& e) {
        sectionio::ShowSectionError(kListError, e.text);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- surface material

int CMaterialPropertySurface::Write(std::FILE* file, const CBHCurveNumbering& curves) const {
    // A plate's SIGMA is written as held, negated with anisotropy; the other types without sign.
    const bool plate = m_surfaceType == SURFACE_PLATE;
    // A value that prints as zero cannot carry the sign: written as held, it reads back the same.
    const bool negate = plate && m_sigmaAniso && Printed("%lf", m_sigma) != 0.0;
    // Example: a plate with anisotropy and SIGMA 1e-7 prints as 0.000000, so it gets neither sign
    // nor block. With SIGMA 2 it prints as -2.000000 and the block follows.
    const double sigma = plate ? (negate ? -m_sigma : m_sigma) : std::fabs(m_sigma);
    // The reader takes a negative SIGMA as the sign of the block: the printed sign decides it.
    const bool sigmaBlock = plate && Printed("%lf", sigma) < 0.0;
    std::fputs("* SMAT_ID *  TYPE * SIGMA  *  MUR   * IMP_TYPE/THICKNESS *\n", file);
    std::fprintf(file, "   %3d     %3d   %lf    %lf", m_id, m_surfaceType, sigma, m_mu);
    // The fifth column has two meanings: the impedance type for an impedance surface, the
    // thickness for the others. The reader decides by TYPE in the same way.
    if (m_surfaceType == SURFACE_IMPEDANCE)
        std::fprintf(file, "   %3d\n", m_impType);
    else
        std::fprintf(file, "   %14.8g\n", m_thickness);
    if (m_surfaceType == SURFACE_IMPEDANCE && m_impType != 0) {
        std::fputs("* B_H_CURVE * AGARWAL * K * HK*\n", file);
        std::fprintf(file, "\t\t%3d      %19.14lf  %19.14lf  %19.14lf\n", curves.Number(m_bhCurveId), m_agarwal,
                     m_kFactor, m_hKnee);
    }
    if (sigmaBlock)
        WriteSigmaAnisotropy(file);
    return std::ferror(file) ? 0 : 1;
}

void CMaterialPropertySurface::ReadLines(std::FILE* file) {
    std::string line = NeedLine(file, "* SMAT_ID *");
    int id = 0, type = 0;
    double sigma = 0.0, mu = 0.0, fifth = 0.0;
    // The fifth value is scanned as a real because it may be a thickness. It may also be missing
    // and is then 0.
    const int n = ScanLine(line.c_str(), "%d %d %lf %lf %lf", &id, &type, &sigma, &mu, &fifth);
    if (n < 4)
        throw SectionError{"* SMAT_ID *"};
    sectionio::TellShort(n, 5, line);
    // IMP_TYPE is the integer part of the value (the solver's reading), of the types' range: never
    // cast from whatever real stands there.
    if (type == SURFACE_IMPEDANCE && !(fifth > -1.0 && fifth < kMaxImpType + 1.0))
        throw SectionError{"* SMAT_ID * IMP_TYPE *"};
    if (type == SURFACE_IMPEDANCE && fifth != std::trunc(fifth))
        sectionio::Told(line, "IMP_TYPE " + ShortestText(fifth) + ": read as " + std::to_string(static_cast<int>(fifth)));
    m_id = id;
    m_surfaceType = type;
    m_mu = mu;
    if (type == SURFACE_IMPEDANCE)
        m_impType = static_cast<int>(fifth);
    else
        m_thickness = fifth;
    // Type 0 has no second line, so reading one would take the next material's line. All four of
    // its values are required.
    if (type == SURFACE_IMPEDANCE && m_impType != 0) {
        std::string bh = NeedLine(file, "* SMAT Type 0 *");
        int curve = 0;
        if (ScanLine(bh.c_str(), "%d %lf %lf %lf", &curve, &m_agarwal, &m_kFactor, &m_hKnee) < 4)
            throw SectionError{"* SMAT Type 0 *"};
        // A curve number of 0 or less leaves the material's curve as it was.
        if (curve > 0)
            m_bhCurveId = curve;
    }
    // Only a plate's negative SIGMA announces a block; for the other types the sign is simply
    // dropped.
    if (type == SURFACE_PLATE && sigma < 0.0) {
        m_sigmaAniso = 1;
        ReadFactors(file, "* SIGMA ANISO *", m_sigmaAnisoCoordId, m_sigmaAnisoFactors);
    }
    m_sigma = std::fabs(sigma);
}

int CMaterialPropertySurface::Read(std::FILE* file) {
    try {
        ReadLines(file);
    } catch (const SectionError& e) {
        sectionio::ShowSectionError(kListError, e.text);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- the set

void CMaterialSet::Reset() {
    m_extendTotal = 0;
    m_materials.clear();
    m_bhCurves.clear();
}

int CMaterialSet::GetVolumeMaterialCount() const {
    return static_cast<int>(std::count_if(m_materials.begin(), m_materials.end(),
                                          [](const auto& m) { return m->m_kind == MATERIAL_VOLUME; }));
}

// Counts whatever is not a volume material, which is right as long as the list holds just these
// two kinds.
int CMaterialSet::GetSurfaceMaterialCount() const {
    return static_cast<int>(m_materials.size()) - GetVolumeMaterialCount();
}

// The index runs over volume materials only: in a list of volume, surface, volume, index 1 is the
// third entry. Returns null outside the range. The set keeps ownership, so the pointer lasts only
// as long as the entry.
CMaterialPropertyVolume* CMaterialSet::GetVolumeMaterial(int n) const {
    if (n < 0)
        return nullptr;
    for (const auto& m : m_materials) {
        if (m->m_kind != MATERIAL_VOLUME)
            continue;
        if (n-- == 0)
            return static_cast<CMaterialPropertyVolume*>(m.get());
    }
    return nullptr;
}

// Volume and surface materials are numbered separately, so the kind is part of the key. With a
// repeated id the first entry is returned, which SharedIdProblems relies on.
CMaterialProperty* CMaterialSet::FindMaterial(int kind, int id) const {
    for (const auto& m : m_materials)
        if (m->m_kind == kind && m->m_id == id)
            return m.get();
    return nullptr;
}

// Compares addresses, so a material is not its own duplicate; it may also be one that is not in
// the list.
const CMaterialProperty* CMaterialSet::OtherWithId(const CMaterialProperty& m) const {
    for (const auto& other : m_materials)
        if (other.get() != &m && other->m_kind == m.m_kind && other->m_id == m.m_id)
            return other.get();
    return nullptr;
}

const char* CMaterialSet::KindWord(int kind) { return kind == MATERIAL_SURFACE ? "surface" : "volume"; }

// Three volume materials with id 2 give one message, because only the first of them is the one
// FindMaterial returns.
std::vector<std::string> CMaterialSet::SharedIdProblems() const {
    std::vector<std::string> problems;
    for (const auto& m : m_materials)
        // Told once, at the first material of the id.
        if (FindMaterial(m->m_kind, m->m_id) == m.get() && OtherWithId(*m))
            problems.push_back(std::string("More than one ") + KindWord(m->m_kind) + " material has the ID " +
                               std::to_string(m->m_id));
    return problems;
}

// Destroys the material, so pointers to it become invalid, and later entries move down by one. An
// index outside the list is ignored.
void CMaterialSet::RemoveAt(int index) {
    if (index < 0 || index >= static_cast<int>(m_materials.size()))
        return;
    m_materials.erase(m_materials.begin() + index);
}

std::string CMaterialPropertyVolume::GetPotentialText() const { return m_reducedPotential ? "REDUCED" : "TOTAL"; }

// The reader accepts any TYPE number, so an unknown one can occur and gets an empty text.
std::string CMaterialPropertySurface::GetTypeText() const {
    switch (m_surfaceType) {
    case SURFACE_IMPEDANCE: return "Surface impedance";
    case SURFACE_GAP: return "Gap";
    case SURFACE_PLATE: return "Non-magnetic plate";
    default: return {};
    }
}

// Writes all volume materials before all surface ones, whatever their order in the list, because
// the reader tells them apart only by the two counts. Results of the single writes are not needed:
// a stream error is still set at the end.
int CMaterialSet::Write(std::FILE* file, int analysisType, bool thinElement) {
    const CBHCurveNumbering curves(&m_bhCurves);
    std::fputs("* NO_MAT_IDS *  EXTEND_TOTAL *  NO_SMAT_IDS\n", file);
    std::fprintf(file, "     %5d            %5d             %5d\n", GetVolumeMaterialCount(), m_extendTotal ? 1 : 0,
                 GetSurfaceMaterialCount());
    for (const auto& m : m_materials)
        if (m->m_kind == MATERIAL_VOLUME)
            static_cast<const CMaterialPropertyVolume&>(*m).Write(file, analysisType, curves);
    for (const auto& m : m_materials)
        if (m->m_kind == MATERIAL_SURFACE)
            static_cast<const CMaterialPropertySurface&>(*m).Write(file, curves);
    if (thinElement)
        WriteThinCriterion(file);
    return std::ferror(file) ? 0 : 1;
}

// The thin-element block comes last because it refers to volume materials by id. After a failure
// the materials completed before it remain in the list.
int CMaterialSet::Read(std::FILE* file, int analysisType, bool thinElement, std::vector<int>* potentialIds) {
    try {
        std::string line = NeedLine(file, "* NO_MAT_IDS *");
        int volumes = 0, extend = 0, surfaces = 0;
        // The number of surface materials may be missing and is then 0; the first two values are
        // required.
        const int n = ScanLine(line.c_str(), "%d %d %d", &volumes, &extend, &surfaces);
        // A count below 0 would leave the material lines to the sections after this one.
        if (n < 2 || volumes < 0 || surfaces < 0)
            throw SectionError{"* NO_MAT_IDS *"};
        sectionio::TellShort(n, 3, line);
        m_extendTotal = sectionio::InRangeOr(extend, 0, 1, 0, "EXTEND_TOTAL");
        for (int i = 0; i < volumes; ++i) {
            auto material = std::make_unique<CMaterialPropertyVolume>();
            material->ReadLines(file, analysisType, potentialIds);
            m_materials.push_back(std::move(material));
        }
        for (int i = 0; i < surfaces; ++i) {
            auto material = std::make_unique<CMaterialPropertySurface>();
            material->ReadLines(file);
            m_materials.push_back(std::move(material));
        }
    } catch (const SectionError& e) {
        sectionio::ShowSectionError(kListError, e.text);
        return 0;
    }
    if (thinElement && !ReadThinCriterion(file))
        return 0;
    return 1;
}

// Recounts the marked materials first, since the count stands before the ids in the file and the
// marks may have changed since reading. With none marked the id line is empty, and the reader
// skips it.
int CMaterialSet::WriteThinCriterion(std::FILE* file) {
    m_thinCount = 0;
    for (const auto& m : m_materials)
        if (m->m_kind == MATERIAL_VOLUME && static_cast<const CMaterialPropertyVolume&>(*m).m_thin)
            ++m_thinCount;
    std::fputs("* THIN_CRITERION * NO_MAT_IDS *\n", file);
    std::fprintf(file, "  %lf    %5d\n", m_thinCriterion, m_thinCount);
    std::fputs("* MAT_IDS *\n", file);
    for (const auto& m : m_materials)
        if (m->m_kind == MATERIAL_VOLUME && static_cast<const CMaterialPropertyVolume&>(*m).m_thin)
            std::fprintf(file, "   %5d", m->m_id);
    std::fputs("\n", file);
    return std::ferror(file) ? 0 : 1;
}

// The block is optional: a first line that does not start with a number is handed back, and the
// result is 1. Volume materials must already be loaded, because each id sets the thin mark on one
// of them.
int CMaterialSet::ReadThinCriterion(std::FILE* file) {
    try {
        // Remembered before the read, so that the line can be given back to the next section.
        const long start = std::ftell(file);
        auto line = ReadDataLine(file);
        double criterion = 0.0;
        int count = 0;
        const int n = line ? ScanLine(line->c_str(), "%lf %d", &criterion, &count) : 0;
        if (n < 1) {
            // No block: the line belongs to the next section.
            if (line && start >= 0)
                std::fseek(file, start, SEEK_SET);
            return 1;
        }
        // Ours write the count: without it the id line would be taken for no thin material.
        if (count < 0 || criterion < 0.0 || (n < 2 && sectionio::AllValuesNeeded()))
            throw SectionError{" THIN_ELEM"};
        m_thinCriterion = criterion;
        m_thinCount = count;
        if (count == 0) {
            // A block without thin materials ends with an empty id line.
            sectionio::SkipEmptyListLine(file);
            return 1;
        }
        std::istringstream tokens;
        for (int i = 0; i < count; ++i) {
            std::string token;
            // The ids may spread over several lines: for a count of 5, three on one line and two
            // on the next will do. clear is needed because a failed extraction leaves the stream
            // in an error state. At the end of the file NeedLine throws, which ends the loop.
            while (!(tokens >> token)) {
                tokens.clear();
                tokens.str(NeedLine(file, "Thin Element"));
            }
            int id = 0;
            if (ScanLine(token.c_str(), "%d", &id) < 1)
                throw SectionError{"Thin Element"};
            // An id that names no volume material would be dropped on the next save.
            bool named = false;
            // Does not stop at the first match, so volume materials that share an id are all
            // marked.
            for (const auto& m : m_materials)
                if (m->m_kind == MATERIAL_VOLUME && m->m_id == id) {
                    static_cast<CMaterialPropertyVolume&>(*m).m_thin = 1;
                    named = true;
                }
            if (!named)
                throw SectionError{"Thin Element"};
        }
        // An id beyond the count would be dropped without a word.
        if (std::string token; tokens >> token)
            throw SectionError{"Thin Element"};
    } catch (const SectionError& e) {
        sectionio::ShowSectionError(kFileError, e.text);
        return 0;
    }
    return 1;
}

// The list order is the numbering: materials refer to curves by the position CBHCurveNumbering
// gives, so curves have to be written in this order with none left out.
int CMaterialSet::WriteBHCurves(std::FILE* file) const {
    std::fputs("* NO_BH_CURVES *\n", file);
    std::fprintf(file, "      %5d\n", static_cast<int>(m_bhCurves.size()));
    for (size_t i = 0; i < m_bhCurves.size(); ++i)
        m_bhCurves[i]->Write(file, TABLE_BH_CURVE, static_cast<int>(i));
    return std::ferror(file) ? 0 : 1;
}

// Call it after Read, since the check at the end needs the materials. A bad count or table gives
// 0; leftover lines and missing curves are only noted, and the result stays 1.
int CMaterialSet::ReadBHCurves(std::FILE* file) {
    auto line = ReadDataLine(file);
    int count = 0;
    // No section, a count that is no number or one below 1: the solver reads no curve.
    if (!line) {
        if (sectionio::AllValuesNeeded())
            readnotes::Tell(readnotes::CurrentLine(), "",
                            "the file ends without its B-H curve section (NO_BH_CURVES): read with no curve");
    } else {
        const int n = ScanLineToWord(line->c_str(), "%d", &count);
        if (n < 0) {
            sectionio::ShowSectionError(kFileError, "* NO_BH_CURVES *");
            return 0;
        }
        // A plain 0 is a normal file without curves and gets no note. A negative count does, and
        // the loop below then reads nothing.
        if (n < 1 || count < 0)
            sectionio::Told(*line, "NO_BH_CURVES: read as no curve");
    }
    for (int i = 0; i < count; ++i) {
        m_bhCurves.push_back(std::make_unique<CTable>());
        if (!m_bhCurves.back()->Read(file, TABLE_BH_CURVE)) {
            sectionio::ShowSectionError(kFileError, " BH curve.");
            return 0;
        }
    }
    // The section ends the file: the solver reads nothing after its count's curves. One note for
    // the run, at its first line.
    long first = 0;
    std::string stood;
    int more = 0;
    // Reads to the end of the file. With three lines left over, the first is quoted and more ends
    // at 2, giving "with the 2 lines after it"; blank lines are not counted.
    for (auto rest = ReadDataLine(file); rest; rest = ReadDataLine(file)) {
        if (IsBlank(*rest))
            continue;
        if (first == 0) {
            first = readnotes::CurrentLine();
            stood = *rest;
        } else {
            ++more;
        }
    }
    if (first > 0)
        readnotes::Tell(first, stood,
                        "passed over" +
                            (more == 1 ? ", with the line after it"
                                       : more > 1 ? ", with the " + std::to_string(more) + " lines after it" : std::string()) +
                            ": after the last of the " + std::to_string(std::max(count, 0)) + " B-H curves");
    // A material whose curve the file does not hold is saved without one.
    for (const auto& [material, curve] : MissingCurves())
        readnotes::Tell(0, "B_H_CURVE_ID " + std::to_string(curve),
                        "material " + std::to_string(material) +
                            " names a B-H curve that the file does not hold: it is saved without one (linear)");
    return 1;
}

// Returns pairs of material id and curve id for which CBHCurveNumbering would give 0. The three
// directional curves count only while the combined anisotropy is on. A material that names the
// same absent curve for two directions is listed twice.
std::vector<std::pair<int, int>> CMaterialSet::MissingCurves() const {
    std::vector<std::pair<int, int>> missing;
    for (const auto& m : m_materials) {
        std::vector<int> named = {m->m_bhCurveId};
        if (m->m_kind == MATERIAL_VOLUME) {
            const auto& v = static_cast<const CMaterialPropertyVolume&>(*m);
            if (v.m_bhMuAniso)
                named.insert(named.end(), {v.m_bhCurveIdX, v.m_bhCurveIdY, v.m_bhCurveIdZ});
        }
        // Curves are found by the id their table gives.
        for (int id : named)
            if (id > 0 && std::none_of(m_bhCurves.begin(), m_bhCurves.end(),
                                       [id](const auto& curve) { return curve && curve->m_id == id; }))
                missing.emplace_back(m->m_id, id);
    }
    return missing;
}

// Appends one volume material for each mesh property of the geometry's dimension. It does not look
// for materials already there, so calling it on a filled list would give repeated ids.
void CMaterialSet::CreateDefaultMaterials(mesh::CMeshData& mesh, int geometryKind, int inputMeshFile) {
    if (mesh.HasNoElements()) {
        // An empty mesh that is to come from a file gets no defaults. Otherwise properties 1 and 2
        // are ensured in the mesh, and its first two properties get a material each.
        if (inputMeshFile != 0)
            return;
        mesh.FindOrAddProperty(1, 3);
        mesh.FindOrAddProperty(2, 3);
        for (size_t i = 0; i < 2 && i < mesh.m_properties.size(); ++i)
            m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(mesh.m_properties[i].m_propId));
        return;
    }
    int dimension = 0;
    // Kind 0 takes the properties of dimension 3, kinds 1 to 3 those of dimension 2; any other
    // kind creates nothing.
    if (geometryKind == 0)
        dimension = 3;
    else if (geometryKind >= 1 && geometryKind <= 3)
        dimension = 2;
    else
        return;
    for (const auto& property : mesh.m_properties)
        if (property.m_dimension == dimension)
            m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(property.m_propId));
}
