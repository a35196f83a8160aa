#include "ListingFile.h"

#include "AtomicFile.h"
#include "FileText.h"
#include "TextUtil.h"

void SaveListingFile(const QString &FileName, const QStringList &Lines)
{
    WriteFileAtomically(FileName, EncodeFileText(JoinTextLines(Lines)));
}
