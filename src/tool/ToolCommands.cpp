#include "ToolCommands.h"

#include "ListingLines.h"
#include "QuilltagError.h"
#include "TTags.h"
#include "TagInsertion.h"

#include <QDir>

namespace {

// Loads a tag file, or says on Errors why not and gives the exit code to end with.
int LoadLibrary(TTags &Library, const QString &FileName, QByteArray &Errors, int *Version)
{
    const QString shownName = QDir::toNativeSeparators(FileName);
    try {
        if (Library.LoadFromFile(FileName, Version))
            return ExitOk;
        Errors +=
            QStringLiteral("quilltag-tool: \"%1\" is not a tag file.\n").arg(shownName).toUtf8();
        return ExitNotTagFile;
    } catch (const FileFormatError &error) {
        Errors +=
            QStringLiteral("quilltag-tool: \"%1\": %2\n").arg(shownName, error.Message).toUtf8();
        return ExitInvalidFormat;
    } catch (const FileAccessError &error) {
        Errors += QStringLiteral("quilltag-tool: %1\n").arg(error.Message).toUtf8();
        return ExitFileError;
    }
}

QByteArray ListingText(const TTags &Library, const ToolArguments &Arguments)
{
    ListingLines listing;
    if (Arguments.GroupKey.isNull()) {
        Library.Print(listing);
    } else if (Arguments.TagKey.isNull()) {
        Library.GroupByKey(Arguments.GroupKey)->Print(listing, Library.TagCase());
    } else {
        Library.TagByKey(Arguments.GroupKey, Arguments.TagKey)
            ->Print(listing, Arguments.GroupKey, Library.TagCase());
    }
    QByteArray text;
    for (const QString &line : listing.Lines)
        text += line.toUtf8() + '\n';
    return text;
}

QByteArray CheckReport(const TTags &Library, int Version)
{
    int groups = 0;
    int tags = 0;
    for (const auto &group : Library.GroupList) {
        groups += group->IsEmpty() ? 0 : 1;
        for (const auto &tag : group->TagList)
            tags += tag->IsEmpty() ? 0 : 1;
    }
    return QStringLiteral("version: %1\nnon-empty groups: %2\nnon-empty tags: %3\n")
        .arg(Version)
        .arg(groups)
        .arg(tags)
        .toUtf8();
}

} // namespace

int RunToolCommand(const ToolArguments &Arguments, const QByteArray &Input, QByteArray &Output,
                   QByteArray &Errors)
{
    switch (Arguments.Command) {
    case ToolCommand::Help:
        Output += ToolUsage().toUtf8();
        return ExitOk;
    case ToolCommand::Version:
        Output += QByteArrayLiteral("quilltag-tool " QUILLTAG_VERSION "\n");
        return ExitOk;
    default:
        break;
    }

    const int tagCase = Arguments.TagCase;
    TTags library([tagCase] { return tagCase; });
    int version = 0;
    if (const int loaded = LoadLibrary(library, Arguments.Files.first(), Errors, &version))
        return loaded;

    switch (Arguments.Command) {
    case ToolCommand::Listing:
        Output += ListingText(library, Arguments);
        return ExitOk;
    case ToolCommand::Compose:
        Output += ComposeTagInsertion(library, Arguments.GroupKey, Arguments.TagKey,
                                      QString::fromUtf8(Input), Arguments.Shift)
                      .toUtf8();
        return ExitOk;
    case ToolCommand::Check:
        Output += CheckReport(library, version);
        return ExitOk;
    case ToolCommand::Upgrade:
        try {
            library.SaveToFile(Arguments.Files.at(1));
        } catch (const FileAccessError &error) {
            Errors += QStringLiteral("quilltag-tool: %1\n").arg(error.Message).toUtf8();
            return ExitFileError;
        }
        return ExitOk;
    default:
        return ExitUsage;
    }
}
