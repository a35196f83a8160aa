// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the tag file reader through a real file. Whatever it accepts must
// save and reload to the same file: a second save equals the first byte for byte.
#include "core/QuilltagError.h"
#include "core/TTags.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    static QTemporaryDir folder;
    static const QString fileName = QDir(folder.path()).filePath(QStringLiteral("input.tag"));
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(Data), static_cast<qint64>(Size));
    }

    static const TTags untouched;
    TTags library;
    bool loaded = false;
    try {
        loaded = library.LoadFromFile(fileName);
    } catch (const FileFormatError &) {
    }
    if (!loaded) {
        if (!(library == untouched)) // a refused file must change nothing
            std::abort();
        return 0;
    }

    const QByteArray saved = library.SaveToData();
    TTags reloaded;
    if (!reloaded.LoadFromData(saved) || reloaded.SaveToData() != saved)
        std::abort();
    return 0;
}
