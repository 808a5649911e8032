#include "core/RunningTotal.h"

#include <gtest/gtest.h>
#include <vector>

using namespace halvane;

TEST(RunningTotal, ShowsSumsWithoutBinaryNoise)
{
    struct Case {
        std::vector<double> values;
        const char* expected;
    };
    const Case cases[] = {
        {{1.1, 2.2}, "3.3"},
        {{0.1, 0.2}, "0.3"},
        {{0.1, 0.2, -0.3}, "0"},
        {{-0.1, -0.2}, "-0.3"},
        {{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, "1"},
        {{123456789.125, 0.5}, "123456789.625"},
        {{0.000001, 0.000002}, "0.000003"},
        {{1e20, 1}, "100000000000000000000"},
        {{2, 3}, "5"},
        // A credit outweighing every sum before and after it sets the digits kept.
        {{0.07, 0.07, 0.07, 0.07, 0.07, 0.07, 0.07, 0.07, 0.07, 0.07, 0.07, 0.07, -1.66, 0.07,
          0.07},
         "-0.68"},
        {{}, "0"},
    };
    for (const Case& c : cases) {
        RunningTotal total;
        for (double value : c.values)
            total.add(value);
        EXPECT_EQ(total.text(), QLatin1String(c.expected)) << c.expected;
    }
}
