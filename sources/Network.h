#pragma once
// The circuit network: elements listed one by one (the NETWORK block of the SOURCE section)
// and the current-voltage tables its TAB elements refer to.

#include "common/Table.h"
#include "sources/ExternalConnection.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace externalCircuitConnection {

enum NetworkElementKind : int {
    NET_FEM = 0, NET_R, NET_L, NET_M, NET_C, NET_CPS, NET_VPS, NET_D1, NET_D2, NET_EQ,
    NET_SETV, NET_SETI, NET_SWITCH, NET_TAB, NET_VR, NET_TR,
};
inline constexpr int kNetworkElementKindCount = 16;
inline constexpr int kMaxEquationLines = 20;

// Keyword of a kind ("FEM", "R", ...); "" outside 0..15.
const char* NetworkKeyword(int kind);

class CSwitchOnOffTime {
public:
    double m_onTime = 0.0;
    double m_offTime = 0.0;
};

class CExternalConnectionNetworkElement {
public:
    virtual ~CExternalConnectionNetworkElement() = default;
    // Writes the element line and, for EQ and SWITCH, the lines that follow it.
    virtual int Write(std::FILE* file) const;
    // Reads from the element's own line (its keyword already recognised). 1, or 0 after
    // "Error reading file: <failure text>".
    virtual int Read(std::FILE* file, const std::string& line);

    void FormatLine();
    int ReadEquationLines(std::FILE* file);
    void SetEquationLine(int index, const std::string& text);
    // The failure text of the kind's element reader ("NETWORK: R/L/M/C/TR", ...).
    static const char* FailureText(int kind);

    std::string m_text;
    int m_kind = 0;
    int m_id = 0;
    int m_startNode = 0;
    int m_endNode = 0;
    double m_value1 = 0.0;
    double m_value2 = 0.0;
    std::array<std::string, kMaxEquationLines> m_equationLines;
    int m_equationLineCount = 0;
    int m_switchCount = 0;
    double m_cycle = 0.0;
    int m_phaseOp = 0;
    int m_timeId = 0;
    std::vector<CSwitchOnOffTime> m_switchTimes;
};

class CExternalConnectionNetwork : public CExternalConnection {
public:
    CExternalConnectionNetwork() = default;
    virtual ~CExternalConnectionNetwork() = default;
    CExternalConnectionNetwork(const CExternalConnectionNetwork& other);
    CExternalConnectionNetwork& operator=(const CExternalConnectionNetwork& other);

    void Reset();
    // Reads after the NETWORK line up to and including the block's END. 1, or 0 after
    // "Error reading file: %s".
    int Read(std::FILE* file);
    // Writes nothing when the network has no element.
    int Write(std::FILE* file) const;
    // Why the network cannot be saved as it is ("" when it can), for the check before a save.
    std::string Problem() const;

    double m_theta = 0.5;
    std::vector<std::unique_ptr<CExternalConnectionNetworkElement>> m_elements;
    std::vector<std::unique_ptr<CTable>> m_tables;

private:
    static int ScanKeywordLineCount(const std::string& line, int& count);
};

// "%f" as the block has always been written, unless that would lose the value.
std::string FormatFactor(double value);

} // namespace externalCircuitConnection
