// Times the library's save to and load from the per-user store on a fully populated library
// and prints the medians.
#include "SampleLibrary.h"
#include "SettingsStore.h"
#include "TTags.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

int Rounds = 21;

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
    const QString fileName = QDir(folder.path()).filePath(QStringLiteral("Quilltag.conf"));
    TTags library;
    FillSampleLibrary(library);

    // Each save starts from a store that holds the library already, as at every shutdown.
    const double save = MedianMilliseconds([&] {
        SettingsStore store(fileName, SettingsStore::Access::ReadWrite);
        library.SaveToRegistry(store);
        store.Close();
    });
    const double load = MedianMilliseconds([&] {
        SettingsStore store(fileName, SettingsStore::Access::ReadOnly);
        library.LoadFromRegistry(store);
    });

    std::printf("full library: 1296 non-empty tags, text blocks of 20 lines, store of %lld bytes\n",
                static_cast<long long>(QFileInfo(fileName).size()));
    std::printf("store save (open, write, atomic close)  median %8.3f ms\n", save);
    std::printf("store load (open and read)              median %8.3f ms\n", load);
    return 0;
}
