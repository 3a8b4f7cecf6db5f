#pragma once
// sources/: materials and B-H curves, coils and mesh-based field sources, circuits and
// networks; sources/gui/ their pages.
//
// Field sources: the abstract source, the document's list of them and the SOURCE block of the
// solver input file, which also carries the external circuit or the circuit network.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCoord;

namespace externalCircuitConnection {
class CExternalConnectionCircuit;
class CExternalConnectionNetwork;
} // namespace externalCircuitConnection

namespace fieldSource {

enum FieldSourceType : int {
    SOURCE_COIL = 0,
    SOURCE_ELMCUR = 1,
    SOURCE_SDEFCOIL = 2,
    SOURCE_PHICOIL = 3,
    SOURCE_SUFCUR = 4,
    SOURCE_MAGNET = 5,
    SOURCE_EPOTSUF = 6,
};
inline constexpr int kFieldSourceTypeCount = 7;
// Keyword of a kind ("COIL", ...), "" outside the table.
const char* FieldSourceKeyword(int type);

class CFieldSourceSet;

// What the sources need of the document while they are read, written and checked.
struct CSourceContext {
    int analysisType = 0;
    // ExternalConnectionMode; the reader sets it when it meets a CIRCUIT or NETWORK block.
    int* externalConnection = nullptr;
    const std::vector<CCoord>* coords = nullptr;
    // The COIL lines carry a POTENTIAL column while the model has potential numbers.
    bool hasPotentialIds = false;
    externalCircuitConnection::CExternalConnectionCircuit* circuit = nullptr;
    externalCircuitConnection::CExternalConnectionNetwork* network = nullptr;
    // Called at the block's END line: the output request marks its integration coils.
    std::function<void(CFieldSourceSet&)> onEnd;

    int ConnectionMode() const { return externalConnection ? *externalConnection : 0; }
    // True while the file carries a CIRCUIT block: an incomplete circuit is left out of it, and
    // the sources then keep their own time evolutions, so that the file reads back to them.
    bool CircuitWritten() const;
};

class CFieldSource {
public:
    CFieldSource() = default;
    virtual ~CFieldSource() = default;

    // Parses the kind's keyword line and reads the lines that follow it. 1, or 0 after the
    // kind's own message.
    virtual int Read(std::FILE* file, const std::string& line, const CSourceContext& context) = 0;
    virtual int Write(std::FILE* file, const CSourceContext& context) const = 0;
    // Draws into the current GL context; only coils have a shape.
    virtual void Draw(const CSourceContext& context, float transparency, bool shading) const;
    virtual int GetPartCount() const = 0;
    virtual std::unique_ptr<CFieldSource> Clone() const = 0;
    // Why the solver would refuse this source; the file is still written and read back ("" when fine).
    virtual std::string Problem(const CSourceContext& context) const;
    // Why a file holding this source could not be read back by our own reader ("" when it can).
    virtual std::string ReadBackProblem() const { return {}; }

    int m_seriesNo = 1;
    int m_potential = 1;
    int m_type = 0;
    std::string m_name;
    int m_timeId = -1;
    int m_motionId = -1;
    int m_shown = 0;
    int m_inRotor = 0;
    int m_bIntegCoil = 0;

protected:
    CFieldSource(const CFieldSource&) = default;
    CFieldSource& operator=(const CFieldSource&) = default;
};

// A new source of a kind with its constructor's defaults; null for an unknown kind.
std::unique_ptr<CFieldSource> CreateFieldSource(int type);

class CFieldSourceSet {
public:
    CFieldSourceSet() = default;
    virtual ~CFieldSourceSet();
    CFieldSourceSet(const CFieldSourceSet& other);
    CFieldSourceSet& operator=(const CFieldSourceSet& other);

    // Reads the SOURCE block up to and including its END line; 1, or 0 after a message.
    int Read(std::FILE* file, const CSourceContext& context);
    // Appends the whole block; 1.
    int Write(std::FILE* file, const CSourceContext& context) const;
    // Every reason the solver would refuse the block as the model holds it (the file is still
    // written and read back): sources the analysis type forbids, two sources with one SERIES_NO,
    // a circuit or network left out of the file because it is incomplete.
    std::vector<std::string> Problems(const CSourceContext& context, bool checkConnection = true) const;
    // The first source, or the network equation, that would make the file unreadable by our own
    // reader ("" when none).
    std::string ReadBackProblem(const CSourceContext& context) const;

    int CountCoils() const;
    CFieldSource* GetCoil(int n) const;
    CFieldSource* FindBySeriesNo(int seriesNo) const;
    int CountCircuitSources() const;
    // The next SERIES_NO for a new source: the last source's plus 1, 1 for an empty list.
    int NextSeriesNo() const;
    void Append(std::unique_ptr<CFieldSource> source);
    void RemoveAt(int index);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_sources.size()); }
    CFieldSource* GetAt(int index) const;

    std::vector<std::unique_ptr<CFieldSource>> m_sources;
};

} // namespace fieldSource
