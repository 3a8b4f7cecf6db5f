// Loads read on several threads give the very mesh, and the very message, of a load on one.
#include <gtest/gtest.h>

#include "MeshDump.h"
#include "MeshFiles.h"
#include "common/ParallelRun.h"
#include "platform/RecordingPlatform.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace mesh;
using namespace meshfiles;

namespace {

// Small files cut into ranges of a few bytes, so that range limits fall everywhere.
struct ThreadCountGuard {
    ThreadCountGuard() { SetRangeBytes(16); }
    ~ThreadCountGuard() {
        SetThreadCount(0);
        SetRangeBytes(0);
    }
};

// The reader threads variable as it was before a test.
struct RestoreReaderThreads {
    std::optional<std::string> saved;
    RestoreReaderThreads() {
        if (const char* v = std::getenv("TOLV_READER_THREADS"))
            saved = v;
    }
    ~RestoreReaderThreads() {
        if (saved)
            ::setenv("TOLV_READER_THREADS", saved->c_str(), 1);
        else
            ::unsetenv("TOLV_READER_THREADS");
    }
};

// The dump of the load (with extraction) and its messages, on `threads` threads.
std::string LoadOn(int threads, int format, const fs::path& file) {
    SetThreadCount(threads);
    platform::RecordingPlatform rec;
    CMeshData m;
    const int ok = Load(m, format, file, true);
    std::string text = "ok " + std::to_string(ok) + "\n";
    for (const auto& message : rec.messages)
        text += "message " + message.text + "\n";
    return text + meshtest::Dump(m);
}

// Grids and elements with continuation lines of every kind, so that ranges begin next to them.
std::string ContinuedCards() {
    std::string s = "BEGIN BULK\n";
    char line[200];
    for (int i = 1; i <= 60; ++i) {
        if (i % 3 == 0) {
            std::snprintf(line, sizeof line, "GRID*   %-16d%-16s%-16g%-16g*G%d\n*G%-6d%-16g\n", i, "", i * 0.5, i % 7 * 1.0,
                          i, i, i % 5 * 0.25);
        } else if (i % 3 == 1) {
            std::snprintf(line, sizeof line, "GRID,%d,,%g,%g,%g\r\n", i, i * 0.5, i % 7 * 1.0, i % 5 * 0.25);
        } else {
            std::snprintf(line, sizeof line, "GRID    %-8d        %-8g%-8g%-8g\n", i, i * 0.5, i % 7 * 1.0, i % 5 * 0.25);
        }
        s += line;
    }
    for (int e = 1; e <= 40; ++e) {
        const int a = e, b = e + 5, c = e + 10, d = e + 20;
        if (e % 4 == 0)
            std::snprintf(line, sizeof line, "CTETRA  %-8d%-8d%-8d%-8d%-8d%-8d        +T%d\n$ between\n+T%-6d\n", e,
                          1 + e % 3, a, b, c, d, e, e);
        else if (e % 4 == 1)
            std::snprintf(line, sizeof line, "CTETRA,%d,%d,%d,%d,%d,%d\n", e, 1 + e % 3, a, b, c, d);
        else if (e % 4 == 2)
            std::snprintf(line, sizeof line, "CTRIA3  %-8d%-8d%-8d%-8d%-8d\n", e, 7, a, b, c);
        else
            std::snprintf(line, sizeof line, "CBAR    %-8d%-8d%-8d%-8d\n", e, 9, a, b);
        s += line;
    }
    return s + "ENDDATA\n";
}

} // namespace

TEST(MeshThreads, BulkDataLoadsAlikeOnAnyNumberOfThreads) {
    ThreadCountGuard guard;
    // cards behind ENDDATA, in ranges behind the one that ends the bulk data, are left out alike
    std::vector<fs::path> files = {WriteText("continued.bdf", ContinuedCards()),
                                   WriteText("after_enddata.bdf", ContinuedCards() + ContinuedCards().substr(11)),
                                   kFixtures / "damaged" / "cut.bdf",
                                   kFixtures / "damaged" / "damaged_card_name.bdf"};
    for (const char* name : {"tet1", "hex2", "prism2", "hexs"})
        for (const char* form : {"_f0", "_f1", "_f2"})
            files.push_back(kFixtures / "gmsh" / (std::string(name) + form + ".bdf"));
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string one = LoadOn(1, MFF_NASTRAN, file);
        EXPECT_EQ(one.rfind("ok 1", 0), 0u) << one.substr(0, 300);
        for (int threads : {2, 3, 8})
            EXPECT_EQ(LoadOn(threads, MFF_NASTRAN, file), one) << threads << " threads";
    }
}

TEST(MeshThreads, TheReaderThreadsSettingIsHonoured) {
    RestoreReaderThreads restore;
    SetThreadCount(0);
    ::unsetenv("TOLV_READER_THREADS");
    const int machine = ThreadCount();
    struct Case {
        const char* value;
        int threads;
    };
    for (const Case c : {Case{"1", 1}, Case{"3", 3}, Case{"64", 64}, Case{"0", machine}, Case{"65", machine}, Case{"x", machine}}) {
        SCOPED_TRACE(c.value);
        ::setenv("TOLV_READER_THREADS", c.value, 1);
        EXPECT_EQ(ThreadCount(), c.threads);
    }
    // one thread reads a file as one range
    ::setenv("TOLV_READER_THREADS", "1", 1);
    EXPECT_EQ(RangeCount(1LL << 30), 1);
    // what a test sets wins over the variable
    SetThreadCount(2);
    EXPECT_EQ(ThreadCount(), 2);
    SetThreadCount(0);
}

TEST(MeshThreads, AFaultIsToldAsOneThreadMeetsItFirst) {
    ThreadCountGuard guard;
    // two grids used twice far apart, and an element naming a missing grid at the end: the
    // first of them in the file is the one told
    std::string text = ContinuedCards();
    text.insert(text.find("GRID,40,"), "GRID,44,,0.,0.,0.\n");
    text.insert(text.find("CTETRA,5,"), "GRID,2,,0.,0.,0.\n");
    text.insert(text.find("ENDDATA"), "CTRIA3,99,1,1,2,61\n");
    const fs::path file = WriteText("faults.bdf", text);
    const std::string one = LoadOn(1, MFF_NASTRAN, file);
    EXPECT_NE(one.find("message Error reading input file at node index : 44, line 60 (\"GRID    44      "),
              std::string::npos) << one.substr(0, 300);
    EXPECT_NE(one.find("\nNode id 44 is used twice."),
              std::string::npos) << one.substr(0, 300);
    for (int threads : {2, 4, 8})
        EXPECT_EQ(LoadOn(threads, MFF_NASTRAN, file), one) << threads << " threads";
}

TEST(MeshThreads, CardsAfterEndDataInLaterRangesAreLeftOutAsOnOneThread) {
    ThreadCountGuard guard;
    RestoreReaderThreads restore;
    const std::string bulk = ContinuedCards();
    // Behind ENDDATA, far enough to fall into ranges of their own: grids and elements that would
    // change the mesh, and cards the reading would refuse (a grid used twice, a damaged grid, an
    // element naming no grid), which send a load on threads back to one thread; and sound cards
    // alone, which the threads' ranges leave out themselves.
    std::string refused = bulk.substr(bulk.find("GRID"));
    refused.erase(refused.rfind("ENDDATA"));
    refused += "GRID,1,,9.,9.,9.\nGRID,x,,0.,0.,0.\nGRID    70              1.0             2.0\nCTETRA,99,1,1,2,3,999\n";
    std::string sound;
    for (int i = 1; i <= 60; ++i)
        sound += "GRID," + std::to_string(1000 + i) + ",,1.," + std::to_string(i) + ".,3.\n";
    for (int e = 1; e <= 20; ++e)
        sound += "CTETRA," + std::to_string(2000 + e) + ",1," + std::to_string(1000 + e) + "," + std::to_string(1001 + e) +
                 "," + std::to_string(1002 + e) + "," + std::to_string(1003 + e) + "\n";
    const std::string alone = LoadOn(0, MFF_NASTRAN, WriteText("bulk.bdf", bulk));
    struct Case {
        const char* name;
        std::string behind;
        int cards;
    };
    for (const Case& c : {Case{"refused", refused, 104}, Case{"sound", sound, 80}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = WriteText(std::string("behind_enddata_") + c.name + ".bdf", bulk + c.behind);
        ::setenv("TOLV_READER_THREADS", "1", 1);
        const std::string one = LoadOn(0, MFF_NASTRAN, file);
        // the mesh of the bulk data alone, and one warning that counts what was left
        ASSERT_EQ(one.rfind("ok 1\nmessage NASTRAN file: " + std::to_string(c.cards) + " cards after ENDDATA were not read.\n", 0),
                  0u)
            << one.substr(0, 300);
        EXPECT_EQ(one.substr(one.find('\n', one.find("message")) + 1), alone.substr(alone.find('\n') + 1));
        for (int threads : {2, 3, 8})
            EXPECT_EQ(LoadOn(threads, MFF_NASTRAN, file), one) << threads << " threads";
    }
}

// What a load reads otherwise is told in file order with the file's line numbers, whatever
// the number of threads: each range keeps its notes, merged in turn.
TEST(MeshThreads, NotesAreTheOnesOfOneThread) {
    ThreadCountGuard guard;
    std::string text = ContinuedCards();
    text.insert(text.find("GRID,40,"), "1GRID,44,,0.,0.,0.\n");
    text.insert(text.find("CTETRA,5,"), "CTETRB,7,1,1,2,3,4\n");
    text.insert(text.find("ENDDATA"), "CTRIA3,98,,1,2,3\nCTRIA3,99,,1,2,4\n");
    const fs::path file = WriteText("notes.bdf", text);
    const std::string one = LoadOn(1, MFF_NASTRAN, file);
    EXPECT_NE(one.find("was read otherwise than it stands in 3 places:"), std::string::npos) << one.substr(0, 600);
    EXPECT_LT(one.find("\"1GRID,44,,0.,0.,0.\": no card"), one.find("\"CTETRB,7,1,1,2,3,4\": no card"));
    EXPECT_NE(one.find("\"CTRIA3,98,,1,2,3\": the property id is blank: read as property 0 (2 element cards leave it blank)"),
              std::string::npos);
    for (int threads : {2, 4, 8})
        EXPECT_EQ(LoadOn(threads, MFF_NASTRAN, file), one) << threads << " threads";
}

TEST(MeshThreads, EachNodeListsThePropertiesOfItsElementsInFileOrder) {
    ThreadCountGuard guard;
    // volumes and surfaces of several properties in turn, so that nodes meet two or three
    const fs::path file = WriteText("properties.bdf", ContinuedCards());
    for (int threads : {1, 2, 3, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        SetThreadCount(threads);
        platform::RecordingPlatform rec;
        CMeshData m;
        // without free surfaces, which take the place of the volume elements
        ASSERT_EQ(Load(m, MFF_NASTRAN, file, false), 1);
        // the lists one walk over the elements in file order gives
        std::vector<const CMeshElement*> inOrder;
        for (const CMeshElement& e : m.m_pVolumes) inOrder.push_back(&e);
        for (const CMeshElement& e : m.m_pSurfaces) inOrder.push_back(&e);
        std::sort(inOrder.begin(), inOrder.end(), [&](const CMeshElement* a, const CMeshElement* b) {
            return m.ElemSeqById(a->m_elementId) < m.ElemSeqById(b->m_elementId);
        });
        std::vector<std::vector<int>> expected(m.m_pNodes.size());
        for (const CMeshElement* e : inOrder)
            for (int p : e->m_pNodeList) {
                std::vector<int>& ids = expected[static_cast<size_t>(p)];
                if (std::find(ids.begin(), ids.end(), e->m_propertyId) == ids.end())
                    ids.push_back(e->m_propertyId);
            }
        int several = 0;
        for (size_t p = 0; p < m.m_pNodes.size(); ++p) {
            EXPECT_EQ(m.m_pNodes[p].m_pPropertyIds, expected[p]) << "node " << m.m_pNodes[p].m_nodeId;
            several += expected[p].size() > 1;
        }
        EXPECT_GT(several, 10);
    }
}
