// SPDX-License-Identifier: GPL-3.0-or-later
// Times the tag file and the listing on a fully populated library and prints the medians.
#include "MedianTimer.h"
#include "SampleLibrary.h"
#include "core/ListingLines.h"
#include "core/TTags.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

// Puts one sample library through five kinds of work, each timed by its own MedianMilliseconds
// call: saving to a file in a temporary folder, loading it, both together, the same two steps in
// memory, and printing into ListingLines. The steps share the library and the file, and each load
// refills the library that the following steps use. The in-memory figures show how much of the
// file times is not spent on the file itself.
int main(int argc, char *argv[])
{
    const int rounds = BenchRounds(argc, argv, 31);
    QTemporaryDir folder;
    const QString fileName = QDir(folder.path()).filePath(QStringLiteral("full.tag"));
    TTags library;
    FillSampleLibrary(library);
    // Makes the file exist already, so the first timed save meets the same state as the later
    // ones.
    library.SaveToFile(fileName);

    const double save = MedianMilliseconds(rounds, [&] { library.SaveToFile(fileName); });
    const double load = MedianMilliseconds(rounds, [&] { library.LoadFromFile(fileName); });
    const double both = MedianMilliseconds(rounds, [&] {
        library.LoadFromFile(fileName);
        library.SaveToFile(fileName);
    });
    QByteArray data;
    const double encode = MedianMilliseconds(rounds, [&] { data = library.SaveToData(); });
    // Must follow the encoding, whose last round leaves its bytes in data; before that the array
    // is empty.
    const double decode = MedianMilliseconds(rounds, [&] { library.LoadFromData(data); });
    qsizetype lines = 0;
    const double listing = MedianMilliseconds(rounds, [&] {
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
