// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/ToolCommands.h"

#include "core/InstanceLock.h"
#include "core/Licence.h"
#include "core/ListingLines.h"
#include "core/QuilltagError.h"
#include "core/SettingsStore.h"
#include "core/TTags.h"
#include "core/TagInsertion.h"

#include <QDir>

namespace {

// Carries out a parsed command and returns its exit code, collecting output and messages in byte
// arrays for the caller. RunToolCommand answers help and version itself, sends export and import
// to the library stored for the user, and sends the remaining commands to RunOnTagFile, which
// loads the tag file before it acts. LoadLibrary turns loading faults into exit codes, while a
// FileAccessError from other steps is caught in RunToolCommand. The code relies on
// ParseToolArguments for valid slot keys and the right number of files.
void Say(QByteArray &Errors, const QString &Message)
{
    Errors += QStringLiteral("quilltag-tool: %1\n").arg(Message).toUtf8();
}

// Loads a tag file, or says on Errors why not and gives the exit code to end with.
int LoadLibrary(TTags &Library, const QString &FileName, QByteArray &Errors, int *Version)
{
    // This form is for messages only; the file is opened under the name as given.
    const QString shownName = QDir::toNativeSeparators(FileName);
    try {
        // There are three ways to fail: false for something that is not a tag file, and one
        // exception each for a damaged file and for one that cannot be read. Each has its own exit
        // code.
        if (Library.LoadFromFile(FileName, Version))
            return ExitOk;
        Say(Errors, QStringLiteral("\"%1\" is not a tag file.").arg(shownName));
        return ExitNotTagFile;
    } catch (const FileFormatError &error) {
        Say(Errors, QStringLiteral("\"%1\": %2").arg(shownName, error.Message));
        return ExitInvalidFormat;
    } catch (const FileAccessError &error) {
        Say(Errors, error.Message);
        return ExitFileError;
    }
}

QByteArray ListingText(const TTags &Library, const ToolArguments &Arguments)
{
    ListingLines listing;
    // A null key means that the option was not given. The group is tested first because --tag sets
    // both keys and --group only this one. The lookups below are used without a null test, so the
    // keys must have passed ParseSlotKey.
    if (Arguments.GroupKey.isNull()) {
        Library.Print(listing);
    } else if (Arguments.TagKey.isNull()) {
        Library.GroupByKey(Arguments.GroupKey)->Print(listing, Library.TagCase());
    } else {
        Library.TagByKey(Arguments.GroupKey, Arguments.TagKey)
            ->Print(listing, Arguments.GroupKey, Library.TagCase());
    }
    QByteArray text;
    // The last line gets a line break too, and a listing without lines gives no bytes.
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

// Writes the stored library as a tag file; reading a broken store is an error, not a reason to
// move it aside.
int ExportLibrary(const QString &FileName)
{
    // Export only reads the store, so unlike ImportLibrary it takes no InstanceLock.
    TTags library;
    library.LoadFromRegistry(SettingsStore(SettingsStore::Access::ReadOnly));
    library.SaveToFile(FileName);
    return ExitOk;
}

int ImportLibrary(const QString &FileName, QByteArray &Errors)
{
    // Declared first and so destroyed last: the lock object lives until the store has been closed.
    InstanceLock lock;
    if (!lock.TryLock()) {
        Say(Errors, QStringLiteral("Quilltag is running and stores its own library when it "
                                   "exits; quit it first. Nothing was changed."));
        return ExitProgramRunning;
    }
    TTags library;
    // The file is loaded before the store is opened, so a bad file leaves the stored library as it
    // was. The test relies on ExitOk being 0.
    if (const int loaded = LoadLibrary(library, FileName, Errors, nullptr))
        return loaded;
    SettingsStore store;
    // A notice is passed on to the user but does not stop the import.
    if (!store.Notice().isEmpty())
        Say(Errors, store.Notice());
    library.SaveToRegistry(store);
    // Stored now, so the program does not load its default tag file over it.
    store.WriteBool(QStringLiteral("Tags"), QStringLiteral("Saved"), true);
    store.Close();
    return ExitOk;
}

int RunOnTagFile(const ToolArguments &Arguments, const QByteArray &Input, QByteArray &Output,
                 QByteArray &Errors)
{
    // The library asks for the letter case through a function, which holds its own copy of the
    // number and does not depend on Arguments.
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
        // What would be pasted here: LF, as the program pastes into Linux programs.
        Output +=
            ComposeTagInsertion(library, Arguments.GroupKey, Arguments.TagKey,
                                QString::fromUtf8(Input), Arguments.Shift,
                                Arguments.CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n"))
                .toUtf8();
        return ExitOk;
    case ToolCommand::Check:
        Output += CheckReport(library, version);
        return ExitOk;
    // RunToolCommand has already dealt with the commands that do not belong here, which leaves
    // upgrade. A new ToolCommand without a case of its own would also land here and write to the
    // second file name.
    default: // upgrade
        library.SaveToFile(Arguments.Files.at(1));
        return ExitOk;
    }
}

} // namespace

int RunToolCommand(const ToolArguments &Arguments, const QByteArray &Input, QByteArray &Output,
                   QByteArray &Errors)
{
    try {
        switch (Arguments.Command) {
        case ToolCommand::Help:
            Output += ToolUsage().toUtf8();
            return ExitOk;
        case ToolCommand::Version:
            // The version is joined to the text at compile time, so QUILLTAG_VERSION must be a
            // string literal.
            Output += QByteArrayLiteral("quilltag-tool " QUILLTAG_VERSION "\n");
            Output += LicenceNotice;
            return ExitOk;
        case ToolCommand::Export:
            return ExportLibrary(Arguments.Files.first());
        case ToolCommand::Import:
            return ImportLibrary(Arguments.Files.first(), Errors);
        default:
            return RunOnTagFile(Arguments, Input, Output, Errors);
        }
    } catch (const FileAccessError &error) {
        // LoadLibrary handles its own errors, so what arrives here comes from steps such as saving
        // a file.
        Say(Errors, error.Message);
        return ExitFileError;
    }
}
