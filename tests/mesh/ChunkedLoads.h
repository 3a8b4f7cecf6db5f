#pragma once
// Checks that a reader's chunked reading (common/ChunkedText.h) gives what its line-by-line
// reading gives.

#include "MeshDump.h"
#include "MeshFiles.h"
#include "common/ChunkedText.h"
#include "common/ParallelRun.h"
#include "mesh/MeshData.h"
#include "mesh/MeshLoadFrame.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace meshtest {

// Restores the chunked reading's settings, the loads' threads and their pieces when a test ends.
struct ChunkSettings {
    parsers::CChunkedTextSettings saved = parsers::ChunkedTextSettings();
    ~ChunkSettings() {
        parsers::ChunkedTextSettings() = saved;
        SetThreadCount(0);
        SetRangeBytes(0);
    }
};

// Loads on two threads in pieces of 50 bytes, by the fast roads or by the plain chunked ones, until it ends.
struct SmallChunks : ChunkSettings {
    explicit SmallChunks(bool fast) {
        parsers::ChunkedTextSettings() = {};
        parsers::ChunkedTextSettings().fastRoads = fast;
        SetThreadCount(2);
        SetRangeBytes(50);
    }
};

// The text with CRLF line ends.
inline std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

inline std::vector<std::string> Texts(const platform::RecordingPlatform& rec) {
    std::vector<std::string> texts;
    for (const auto& m : rec.messages)
        texts.push_back(m.text);
    return texts;
}

// Loads the file line by line, then chunked with one and three threads and chunks from a few
// bytes to a megabyte: the result, the messages and the mesh must be the same. `fast` tells
// whether the chunked reading is expected to read the file itself or leave it to the
// line-by-line reading (a file the frame refuses after the chunked reading took it may count as
// either: `checkRoad` false leaves that unasked).
inline void ExpectChunkedLoadsLikeLineByLine(int format, const std::filesystem::path& path, bool fast,
                                             bool extract = true, bool checkRoad = true) {
    ChunkSettings restore;
    platform::RecordingPlatform rec;
    parsers::ChunkedTextSettings().fastRoads = false;
    mesh::CMeshData lineByLine;
    const int expected = parsers::LoadMeshFile(lineByLine, format, path.string(), nullptr, extract);
    const std::vector<std::string> messages = Texts(rec);
    parsers::ChunkedTextSettings().fastRoads = true;
    for (int threads : {1, 3})
        for (std::size_t chunk : {std::size_t(29), std::size_t(100), std::size_t(1) << 20}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, chunks of " + std::to_string(chunk));
            SetThreadCount(threads);
            SetRangeBytes(static_cast<long long>(chunk));
            parsers::ChunkedTextSettings().overhang = 400;
            rec.messages.clear();
            const int fastBefore = parsers::ChunkedTextSettings().fastLoads;
            mesh::CMeshData m;
            EXPECT_EQ(parsers::LoadMeshFile(m, format, path.string(), nullptr, extract), expected);
            EXPECT_EQ(Texts(rec), messages);
            EXPECT_EQ(Dump(m), Dump(lineByLine));
            // a record the frame refuses stops the fast road's second pass, which still was taken
            if (checkRoad) {
                EXPECT_EQ(parsers::ChunkedTextSettings().fastLoads - fastBefore, fast && expected ? 1 : 0);
            }
        }
}

// Appends `second` to `first`, line by line and chunked (two threads, chunks of 50 bytes): the
// same mesh.
inline void ExpectChunkedAppendLikeLineByLine(int format, const std::filesystem::path& first,
                                              const std::filesystem::path& second) {
    ChunkSettings restore;
    std::string dumps[2];
    for (bool fast : {false, true}) {
        parsers::ChunkedTextSettings() = {};
        parsers::ChunkedTextSettings().fastRoads = fast;
        SetThreadCount(2);
        SetRangeBytes(50);
        platform::RecordingPlatform rec;
        mesh::CMeshData m;
        ASSERT_EQ(parsers::LoadMeshFile(m, format, first.string(), nullptr, false), 1) << rec.LastText();
        ASSERT_EQ(parsers::LoadMeshFile(m, format, second.string(), nullptr, true, true, 1), 1) << rec.LastText();
        dumps[fast] = Dump(m);
    }
    EXPECT_EQ(dumps[1], dumps[0]);
}

// Loads a broken file chunked (chunks of `chunkBytes`) on 1, 2, 3 and 8 threads: every load
// fails with `message`, that of the first fault in the file.
inline void ExpectTheFirstFaultOnAnyThreadCount(int format, const std::filesystem::path& path,
                                                const std::string& message, std::size_t chunkBytes) {
    ChunkSettings restore;
    SetRangeBytes(static_cast<long long>(chunkBytes));
    for (int threads : {1, 2, 3, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        SetThreadCount(threads);
        platform::RecordingPlatform rec;
        mesh::CMeshData m;
        EXPECT_EQ(parsers::LoadMeshFile(m, format, path.string(), nullptr, true), 0);
        EXPECT_EQ(Texts(rec), std::vector<std::string>{message});
    }
}

// Files of 40 nodes and 40 elements with two faults far apart, written by file(nodeFaults,
// twiceAt, twiceId, badAt): with nodeFaults node 7 again at index 12 and node 3 at 30; element
// `twiceAt` numbered `twiceId`; element `badAt` naming node 77. Whatever the thread count, the
// message names the first of the two.
template <class File>
void ExpectTheFirstOfTwoFaultsOnAnyThreadCount(int format, const std::string& fileName, std::size_t chunkBytes,
                                               File file, const std::array<std::string, 3>& lines) {
    struct Case {
        std::string text;
        std::string message;
    };
    // `lines` names the line of each case's first fault: ", line 19 (\"...\")"
    const Case cases[] = {
        {file(true, 0, 0, 35), "Error reading input file at node index : 7" + lines[0] + "\nNode id 7 is used twice."},
        {file(false, 30, 5, 10), "Error reading input file at elem index :10" + lines[1] + "\nNode id 77 is out of range."},
        {file(false, 10, 5, 30), "Error reading input file at elem index :5" + lines[2] + "\nElement id 5 is used twice."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ExpectTheFirstFaultOnAnyThreadCount(format, meshfiles::WriteText(fileName, c.text), c.message, chunkBytes);
    }
}

// `text` with the first `what` replaced by `with`; without `what`, the text as it stands (a case
// built on it then fails on its message).
inline std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

// The heads of the messages that name a line, a node or an element.
inline const std::string kLineHead = "Error reading mesh file: line ";
inline const std::string kNodeHead = "Error reading input file at node index : ";
inline const std::string kElemHead = "Error reading input file at elem index :";

// A copy of a sound file with one line damaged, and the message its load must give.
struct Damage {
    const char* name;
    std::string text;
    std::string message;
};

// Each damaged copy is refused with its message alone, by the line-by-line reading and by the
// chunked one on any number of threads alike.
inline void ExpectDamageRefused(int format, const std::string& fileName, const std::vector<Damage>& cases) {
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = meshfiles::WriteText(fileName, c.text);
        platform::RecordingPlatform rec;
        mesh::CMeshData m;
        EXPECT_EQ(parsers::LoadMeshFile(m, format, path.string(), nullptr, true), 0);
        EXPECT_EQ(Texts(rec), std::vector<std::string>{c.message});
        ExpectChunkedLoadsLikeLineByLine(format, path, false, true, false);
    }
}

// A file that the reader reads otherwise than it stands, and the lines of the one message that
// says so ("line 3: \"...\": read as 0", one a line, as the message lists them).
struct Told {
    const char* name;
    std::string text;
    std::string notes;
};

// Each file loads, with one warning that names the file and lists `notes`; the chunked reading on
// any number of threads gives the same mesh and the same message.
inline void ExpectReadAndTold(int format, const std::string& fileName, const std::vector<Told>& cases) {
    for (const Told& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = meshfiles::WriteText(fileName, c.text);
        platform::RecordingPlatform rec;
        mesh::CMeshData m;
        EXPECT_EQ(parsers::LoadMeshFile(m, format, path.string(), nullptr, true), 1);
        ASSERT_EQ(rec.messages.size(), 1u) << rec.LastText();
        const std::string& text = rec.messages[0].text;
        const std::string head = "The mesh file " + path.string() + " was read otherwise than it stands in ";
        EXPECT_EQ(text.substr(0, head.size()), head);
        const std::size_t body = text.find(":\n\n");
        EXPECT_EQ(body == std::string::npos ? text : text.substr(body + 3), c.notes);
        EXPECT_EQ(rec.messages[0].type & platform::MB_ICONMASK, unsigned(platform::MB_ICONWARNING));
        ExpectChunkedLoadsLikeLineByLine(format, path, false, true, false);
    }
}

} // namespace meshtest
