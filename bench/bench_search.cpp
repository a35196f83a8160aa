// SPDX-License-Identifier: GPL-3.0-or-later
// Times the picker's search as the user types it on a full library (1296 tags with text blocks
// of 20 lines): the time of each narrowing after a key, over many typed queries, as the median
// and the 95th percentile; also the time to take the library in when the search opens.
#include "MedianTimer.h"
#include "SampleLibrary.h"
#include "core/TTags.h"
#include "core/TagSearch.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    const int rounds = BenchRounds(argc, argv, 21);
    TTags library;
    FillSampleLibrary(library);
    const double open = MedianMilliseconds(rounds, [&] { TagSearch search(library); });
    const TagSearch search(library);

    // Queries as users type them: short and long, one word and two, found and not found.
    const QStringList queries = {QStringLiteral("strong"),    QStringLiteral("heading 2"),
                                 QStringLiteral("table row"), QStringLiteral("e"),
                                 QStringLiteral("tag 1z"),    QStringLiteral("nothing like it"),
                                 QStringLiteral("line 20"),   QStringLiteral("x y z")};
    std::vector<double> times;
    qsizetype found = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &query : queries) {
            for (qsizetype typed = 1; typed <= query.size(); ++typed) {
                QElapsedTimer timer;
                timer.start();
                found += search.Find(query.left(typed)).size();
                times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            }
        }
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double Share) {
        return times[std::min(times.size() - 1, static_cast<size_t>(Share * times.size()))];
    };
    std::printf("full library: 1296 tags, text blocks of 20 lines; %zu narrowings (%lld hits)\n",
                times.size(), static_cast<long long>(found));
    std::printf("search opens (takes the library in)  median %8.3f ms\n", open);
    std::printf("narrowing after a key                median %8.3f ms, 95th percentile %8.3f ms, "
                "slowest %8.3f ms\n",
                at(0.5), at(0.95), times.back());
    return 0;
}
