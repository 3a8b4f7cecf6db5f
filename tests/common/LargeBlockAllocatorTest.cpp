#include <gtest/gtest.h>

#include "common/LargeBlockAllocator.h"

#include <cstdint>
#include <vector>

using Floats = std::vector<float, CLargeBlockAllocator<float>>;

// Blocks below a megabyte come from the heap, larger ones are mapped from a 2 MB boundary (a
// nearly full last stretch taken whole); every size holds its values, and growing across the
// threshold moves them.
TEST(LargeBlockAllocator, HoldsEveryBlockSizeAndGrowsAcrossTheThreshold)
{
    for (std::size_t n : {std::size_t(10), std::size_t(262143), std::size_t(262144), std::size_t(1000001),
                          std::size_t(1048577)}) {
        SCOPED_TRACE(n);
        Floats values(n, 0.0f);
        for (std::size_t i = 0; i < n; ++i)
            values[i] = static_cast<float>(i);
        if (n * sizeof(float) >= (std::size_t(1) << 20))
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % (std::size_t(2) << 20), 0u);
        EXPECT_EQ(values[n - 1], static_cast<float>(n - 1));
        EXPECT_EQ(values[n / 2], static_cast<float>(n / 2));
    }
    Floats grown;
    for (int i = 0; i < 600000; ++i)
        grown.push_back(static_cast<float>(i));
    for (int i = 0; i < 600000; i += 997)
        ASSERT_EQ(grown[static_cast<std::size_t>(i)], static_cast<float>(i));
    grown = Floats(3, 1.5f); // the large block goes back
    EXPECT_EQ(grown[2], 1.5f);
}
