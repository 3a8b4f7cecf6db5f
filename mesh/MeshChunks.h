#pragma once
// What the mesh readers' fast roads gather from the chunks of a node or element block
// (common/ChunkedText.h): the first pass counts and checks every record, the second keeps them
// for the calling thread to store in file order.

#include "common/ChunkedText.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <span>
#include <vector>

namespace parsers {

struct CNodeChunk : CChunkResult {
    long long count = 0;
    int minId = INT_MAX;
    int maxId = INT_MIN;
    std::vector<int> ids;
    std::vector<double> xyz;
};

// Element codes 0 (a record of a kind not stored), then dimension 1 to 3.
struct CElementChunk : CChunkResult {
    long long counts[4] = {};
    int minId = INT_MAX;
    int maxId = INT_MIN;
    std::vector<int> records; // id, code (0: not stored), property id, node count, node ids
};

// The records of a chunk from r.start on. parseOne(pos, next, id, xyz) reads one node record.
// The chunk results of the threads lie side by side: the figures are kept in locals and
// written once, so the threads do not share cache lines while they run.
template <class ParseOne> void ParseNodeChunk(const CTextChunk& c, CNodeChunk& r, bool keep, ParseOne parseOne) {
    std::vector<int> ids = std::move(r.ids);
    std::vector<double> coordinates = std::move(r.xyz);
    ids.clear();
    coordinates.clear();
    long long count = 0;
    int minId = INT_MAX, maxId = INT_MIN;
    std::size_t pos = r.start;
    bool ok = true;
    while (pos < c.limit) {
        int id = 0;
        double xyz[3];
        if (!parseOne(pos, pos, id, xyz)) {
            ok = false;
            break;
        }
        ++count;
        minId = std::min(minId, id);
        maxId = std::max(maxId, id);
        if (keep) {
            ids.push_back(id);
            coordinates.insert(coordinates.end(), xyz, xyz + 3);
        }
    }
    r.ids = std::move(ids);
    r.xyz = std::move(coordinates);
    r.count = count;
    r.minId = minId;
    r.maxId = maxId;
    r.end = pos;
    r.ok = ok;
}

// parseOne(pos, next, id, code, propertyId, nodes) reads one element record: code 0 for a
// record not stored, nodes (room for 20) the node ids of a stored one in the system's order.
template <class ParseOne>
void ParseElementChunk(const CTextChunk& c, CElementChunk& r, bool keep, ParseOne parseOne) {
    std::vector<int> records = std::move(r.records);
    records.clear();
    long long counts[4] = {};
    int minId = INT_MAX, maxId = INT_MIN;
    std::size_t pos = r.start;
    int nodes[20];
    bool ok = true;
    while (pos < c.limit) {
        int id = 0, code = 0, propertyId = 0;
        if (!parseOne(pos, pos, id, code, propertyId, nodes)) {
            ok = false;
            break;
        }
        ++counts[code / 100];
        minId = std::min(minId, id);
        maxId = std::max(maxId, id);
        if (!keep)
            continue;
        const int n = code % 100;
        records.insert(records.end(), {id, code, propertyId, n});
        records.insert(records.end(), nodes, nodes + n);
    }
    r.records = std::move(records);
    std::copy(std::begin(counts), std::end(counts), r.counts);
    r.minId = minId;
    r.maxId = maxId;
    r.end = pos;
    r.ok = ok;
}

// Guesses a chunk's first record: a line where parseAt(pos, next) reads one, followed by another.
template <class ParseAt> std::size_t AlignRecords(const CTextChunk& c, ParseAt parseAt) {
    std::size_t pos = FirstLineStart(c);
    for (int tries = 0; tries < 64 && pos < c.limit; ++tries) {
        std::size_t next = 0, after = 0;
        if (parseAt(pos, next) && (next >= c.size || parseAt(next, after)))
            return pos;
        const void* nl = std::memchr(c.text + pos, '\n', c.size - pos);
        if (!nl)
            break;
        pos = static_cast<std::size_t>(static_cast<const char*>(nl) - c.text) + 1;
    }
    return c.limit;
}

// Totals of a first pass over the chunks.
struct CChunkTotals {
    long long nodes = 0;
    long long elements[4] = {};
    long long minNodeId = LLONG_MAX, maxNodeId = LLONG_MIN, minElementId = LLONG_MAX, maxElementId = LLONG_MIN;

    void Add(const CNodeChunk& r) {
        nodes += r.count;
        if (r.count > 0) {
            minNodeId = std::min<long long>(minNodeId, r.minId);
            maxNodeId = std::max<long long>(maxNodeId, r.maxId);
        }
    }
    void Add(const CElementChunk& r) {
        long long n = 0;
        for (int k = 0; k < 4; ++k) {
            elements[k] += r.counts[k];
            n += r.counts[k];
        }
        if (n > 0) {
            minElementId = std::min<long long>(minElementId, r.minId);
            maxElementId = std::max<long long>(maxElementId, r.maxId);
        }
    }
    long long ElementRecords() const { return elements[0] + elements[1] + elements[2] + elements[3]; }
    // Counts the records through the frame's countNode(id) and countElement(id, code): the
    // counts and the largest ids are what the counting keeps.
    template <class CountNode, class CountElement>
    void Count(long long nodeShift, long long elementShift, CountNode countNode, CountElement countElement) const {
        for (long long k = 0; k < nodes; ++k)
            countNode(maxNodeId + nodeShift);
        static constexpr int kCodeOfKind[4] = {0, 102, 203, 304};
        for (int kind = 0; kind < 4; ++kind)
            for (long long k = 0; k < elements[kind]; ++k)
                countElement(maxElementId + elementShift, kCodeOfKind[kind]);
    }
    // True when every id, moved by its shift, is one the counting takes without a message; the
    // others are left to the line-by-line reading, which names the record.
    bool IdsFit(long long nodeShift, long long elementShift) const {
        if (nodes > INT_MAX || ElementRecords() > INT_MAX)
            return false;
        if (nodes > 0 && (minNodeId + nodeShift < 1 || maxNodeId + nodeShift > INT_MAX))
            return false;
        return ElementRecords() == 0 || (minElementId + elementShift >= 1 && maxElementId + elementShift <= INT_MAX);
    }
};

// The records of a second pass, in file order: store(id, x, y, z) with the id moved by `shift`
// and each coordinate as (float)value x factor.
template <class Store> void TakeNodes(const CNodeChunk& r, long long shift, float factor, Store store) {
    for (std::size_t k = 0; k < r.ids.size(); ++k) {
        const double* xyz = &r.xyz[3 * k];
        store(r.ids[k] + shift, static_cast<float>(xyz[0]) * factor, static_cast<float>(xyz[1]) * factor,
              static_cast<float>(xyz[2]) * factor);
    }
}

// store(id, code, propertyId, node ids) and skip(id) for a record not stored.
template <class Store, class Skip> void TakeElements(const CElementChunk& r, long long shift, Store store, Skip skip) {
    for (std::size_t k = 0; k < r.records.size();) {
        const long long id = r.records[k] + shift;
        const int code = r.records[k + 1];
        const std::size_t n = static_cast<std::size_t>(r.records[k + 3]);
        if (code == 0)
            skip(id);
        else
            store(id, code, r.records[k + 2], std::span<const int>(&r.records[k + 4], n));
        k += 4 + n;
    }
}

} // namespace parsers
