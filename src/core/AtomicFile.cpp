// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AtomicFile.h"

#include "core/QuilltagError.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

// Reads and writes whole files in binary, turning each failure it detects into a FileAccessError
// with the file's name and the system's reason.
QByteArray ReadWholeFile(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileAccessError(QStringLiteral("Cannot open \"%1\": %2.")
                                  .arg(QDir::toNativeSeparators(FileName), file.errorString()));
    }
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure, so only the error state tells a cut-off
    // read from a complete or empty file.
    if (file.error() != QFileDevice::NoError) {
        throw FileAccessError(QStringLiteral("Cannot read \"%1\": %2.")
                                  .arg(QDir::toNativeSeparators(FileName), file.errorString()));
    }
    return bytes;
}

void WriteFileAtomically(const QString &FileName, const QByteArray &Bytes)
{
    QSaveFile file(FileName);
    // The target is replaced only by commit, which is not reached after a failed open or a short
    // write.
    if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size() || !file.commit()) {
        throw FileAccessError(QStringLiteral("Cannot write \"%1\": %2.")
                                  .arg(QDir::toNativeSeparators(FileName), file.errorString()));
    }
}
