#pragma once

#include <algorithm>
#include <vector>

// The middle of a run of timings (the upper one of an even count), or 0.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}
