// SPDX-License-Identifier: GPL-3.0-or-later
// Times the library's save to and load from the per-user store on a fully populated library
// and prints the medians.
#include "MedianTimer.h"
#include "SampleLibrary.h"
#include "core/SettingsStore.h"
#include "core/TTags.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    const int rounds = BenchRounds(argc, argv, 21);
    QTemporaryDir folder;
    const QString fileName = QDir(folder.path()).filePath(QStringLiteral("Quilltag.conf"));
    TTags library;
    FillSampleLibrary(library);

    // Each save starts from a store that holds the library already, as at every shutdown.
    const double save = MedianMilliseconds(rounds, [&] {
        SettingsStore store(fileName, SettingsStore::Access::ReadWrite);
        library.SaveToRegistry(store);
        store.Close();
    });
    const double load = MedianMilliseconds(rounds, [&] {
        SettingsStore store(fileName, SettingsStore::Access::ReadOnly);
        library.LoadFromRegistry(store);
    });

    std::printf("full library: 1296 non-empty tags, text blocks of 20 lines, store of %lld bytes\n",
                static_cast<long long>(QFileInfo(fileName).size()));
    std::printf("store save (open, write, atomic close)  median %8.3f ms\n", save);
    std::printf("store load (open and read)              median %8.3f ms\n", load);
    return 0;
}
