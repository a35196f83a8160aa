#pragma once

#include <QString>
#include <QStringList>

// Writes listing lines as a text file, each line ended by CR LF, atomically; throws
// FileAccessError naming the file when the system refuses.
void SaveListingFile(const QString &FileName, const QStringList &Lines);
