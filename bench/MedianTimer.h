// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

// Runs Work the given number of times and gives the median time in milliseconds.
inline double MedianMilliseconds(int Rounds, const std::function<void()> &Work)
{
    std::vector<double> times;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        Work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The number of rounds: the program's first argument when given (a few suffice under
// callgrind), else Default.
inline int BenchRounds(int argc, char *argv[], int Default)
{
    return argc > 1 ? std::max(1, std::atoi(argv[1])) : Default;
}
