// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ListingFile.h"

#include "core/FileText.h"
#include "core/QuilltagError.h"
#include "core/TextUtil.h"

#include <QDir>

ListingFile::ListingFile(const QString &FileName) : File(FileName) {}

void ListingFile::Open()
{
    Lines.clear();
    if (!File.open(QIODevice::WriteOnly))
        Refuse();
}

void ListingFile::WriteLine(const QString &Line)
{
    Lines.append(Line);
}

void ListingFile::Close()
{
    if (!File.isOpen())
        return;
    // The encoding depends on every character of the listing, so the bytes are made at the end.
    const QByteArray bytes = EncodeFileText(JoinTextLines(Lines));
    if (File.write(bytes) != bytes.size() || !File.commit())
        Refuse();
}

void ListingFile::Refuse()
{
    const QString reason = File.errorString();
    File.cancelWriting();
    throw FileAccessError(QStringLiteral("Cannot write \"%1\": %2.")
                              .arg(QDir::toNativeSeparators(File.fileName()), reason));
}
