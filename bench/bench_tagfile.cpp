// Times the tag file and the listing on a fully populated library and prints the medians.
#include "ListingLines.h"
#include "SampleLibrary.h"
#include "TTags.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

int Rounds = 31;

double MedianMilliseconds(const std::function<void()> &Work)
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

} // namespace

// An optional argument sets the number of rounds (a few suffice under callgrind).
int main(int argc, char *argv[])
{
    if (argc > 1)
        Rounds = std::max(1, std::atoi(argv[1]));
    QTemporaryDir folder;
    const QString fileName = QDir(folder.path()).filePath(QStringLiteral("full.tag"));
    TTags library;
    FillSampleLibrary(library);
    library.SaveToFile(fileName);

    const double save = MedianMilliseconds([&] { library.SaveToFile(fileName); });
    const double load = MedianMilliseconds([&] { library.LoadFromFile(fileName); });
    const double both = MedianMilliseconds([&] {
        library.LoadFromFile(fileName);
        library.SaveToFile(fileName);
    });
    QByteArray data;
    const double encode = MedianMilliseconds([&] { data = library.SaveToData(); });
    const double decode = MedianMilliseconds([&] { library.LoadFromData(data); });
    qsizetype lines = 0;
    const double listing = MedianMilliseconds([&] {
        ListingLines output;
        library.Print(output);
        lines = output.Lines.size();
    });

    std::printf("full library: 1296 non-empty tags, text blocks of 20 lines, %lld bytes\n",
                static_cast<long long>(QFileInfo(fileName).size()));
    std::printf("tag file save        median %8.3f ms\n", save);
    std::printf("tag file load        median %8.3f ms\n", load);
    std::printf("load plus save       median %8.3f ms\n", both);
    std::printf("  of which in memory median %8.3f ms (save), %8.3f ms (load)\n", encode, decode);
    std::printf("full listing         median %8.3f ms (%lld lines)\n", listing,
                static_cast<long long>(lines));
    return 0;
}
