// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/ToolArguments.h"

#include "core/SlotKey.h"
#include "core/TextUtil.h"

namespace {

// Turns the words of the command line into a ToolArguments value, or into an error text.
// ParseToolArguments takes the first word as the command, finds its row in CommandShapes and
// checks the options and the number of plain arguments against that row, with ParseSlotKey and
// ParseCase converting single values. Parsing ends at the first fault. No file is opened here, so
// a file name is not checked. ToolUsage repeats the table in words, and a change to one needs the
// same change in the other.
bool ParseSlotKey(const QString &Text, QChar &Key)
{
    // The size is tested first because Text[0] needs a character. Small letters are accepted and
    // stored as capitals, so g gives G; on failure Key keeps its value.
    if (Text.size() != 1 || SlotIndex(Text[0].toUpper()) < 0)
        return false;
    Key = Text[0].toUpper();
    return true;
}

// The words must match exactly, so Lower is refused. TagCase is left alone on failure.
bool ParseCase(const QString &Text, int &TagCase)
{
    if (Text == QLatin1String("lower"))
        TagCase = tcLower;
    else if (Text == QLatin1String("upper"))
        TagCase = tcUpper;
    else if (Text == QLatin1String("as-entered"))
        TagCase = tcAsEntered;
    else
        return false;
    return true;
}

// One row of the command table. Positionals is the exact number required, not a minimum, and
// Options holds the names with their dashes; --help is handled apart from it.
struct CommandShape
{
    const char *Name;
    ToolCommand Command;
    int Positionals;
    QStringList Options;
};

// The table is built on the first call and lives until the program ends, so ParseToolArguments may
// keep a pointer to one of its rows.
const QList<CommandShape> &CommandShapes()
{
    using C = ToolCommand;
    static const QList<CommandShape> shapes = {
        {"listing",
         C::Listing,
         1,
         {QStringLiteral("--case"), QStringLiteral("--group"), QStringLiteral("--tag")}},
        {"compose",
         C::Compose,
         3,
         {QStringLiteral("--case"), QStringLiteral("--shift"), QStringLiteral("--crlf")}},
        {"check", C::Check, 1, {}},
        {"upgrade", C::Upgrade, 2, {}},
        {"export", C::Export, 1, {}},
        {"import", C::Import, 1, {}},
    };
    return shapes;
}

} // namespace

std::optional<ToolArguments> ParseToolArguments(const QStringList &Arguments, QString &Error)
{
    ToolArguments parsed;
    // The list must come without the program's own name, since its first entry is read as the
    // command.
    if (Arguments.isEmpty()) {
        Error = QStringLiteral("no command given");
        return std::nullopt;
    }
    const QString &command = Arguments.first();
    // These words count as commands only in first place, and whatever follows them is ignored.
    // Further on, -h is taken as a plain argument.
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        parsed.Command = ToolCommand::Help;
        return parsed;
    }
    if (command == QLatin1String("--version")) {
        parsed.Command = ToolCommand::Version;
        return parsed;
    }
    const CommandShape *shape = nullptr;
    for (const CommandShape &candidate : CommandShapes()) {
        if (command == QLatin1String(candidate.Name))
            shape = &candidate;
    }
    if (!shape) {
        Error = QStringLiteral("unknown command \"%1\"").arg(command);
        return std::nullopt;
    }
    parsed.Command = shape->Command;

    QStringList positionals;
    bool scoped = false;
    for (qsizetype i = 1; i < Arguments.size(); ++i) {
        const QString &argument = Arguments[i];
        // A word with a single dash is a plain argument, and so is a bare --, which does not end
        // the options.
        if (!argument.startsWith(QLatin1String("--")) || argument == QLatin1String("--")) {
            positionals.append(argument);
            continue;
        }
        // Help wins even when plain arguments are missing or too many, because their number is
        // checked after the loop. A faulty option before it has already ended the parsing.
        if (argument == QLatin1String("--help")) {
            parsed.Command = ToolCommand::Help;
            return parsed;
        }
        if (!shape->Options.contains(argument)) {
            Error = QStringLiteral("%1 does not take the option %2").arg(command, argument);
            return std::nullopt;
        }
        const bool flag =
            argument == QLatin1String("--shift") || argument == QLatin1String("--crlf");
        const qsizetype valuesNeeded = argument == QLatin1String("--tag") ? 2 : flag ? 0 : 1;
        // In "listing f --tag 1" the option has index 2 and needs 2 values; 2 + 2 reaches the size
        // of 4, so it is refused. Past this test, the ++i steps below stay within the list.
        if (i + valuesNeeded >= Arguments.size()) {
            Error = QStringLiteral("%1 needs %2 value(s)").arg(argument).arg(valuesNeeded);
            return std::nullopt;
        }
        if (argument == QLatin1String("--shift")) {
            parsed.Shift = true;
        } else if (argument == QLatin1String("--crlf")) {
            parsed.CrLf = true;
        } else if (argument == QLatin1String("--case")) {
            // The step moves i onto the value, so the error text can quote it and the loop goes on
            // behind it.
            if (!ParseCase(Arguments[++i], parsed.TagCase)) {
                Error = QStringLiteral("--case takes lower, upper or as-entered, not \"%1\"")
                            .arg(Arguments[i]);
                return std::nullopt;
            }
        } else {
            // Only --group and --tag get here. They share GroupKey, so a second one of either kind
            // is refused instead of replacing the first.
            if (scoped) {
                Error = QStringLiteral("give either --group or --tag, once");
                return std::nullopt;
            }
            scoped = true;
            // The group key is read before the tag key, in the order they are typed. With --group
            // the second half is skipped and TagKey stays null, which later means the whole group.
            if (!ParseSlotKey(Arguments[++i], parsed.GroupKey) ||
                (argument == QLatin1String("--tag") &&
                 !ParseSlotKey(Arguments[++i], parsed.TagKey))) {
                Error = QStringLiteral("%1 takes slot keys 0-9 or A-Z").arg(argument);
                return std::nullopt;
            }
        }
    }
    // Counted after the loop because options may stand between the plain arguments.
    if (positionals.size() != shape->Positionals) {
        Error = QStringLiteral("%1 takes %2 argument(s), not %3")
                    .arg(command)
                    .arg(shape->Positionals)
                    .arg(positionals.size());
        return std::nullopt;
    }
    if (parsed.Command == ToolCommand::Compose) {
        // The count of 3 has just been checked, so both indexes exist. The keys come from the
        // plain arguments here, as compose takes neither --group nor --tag.
        if (!ParseSlotKey(positionals[1], parsed.GroupKey) ||
            !ParseSlotKey(positionals[2], parsed.TagKey)) {
            Error = QStringLiteral("compose takes slot keys 0-9 or A-Z for G and T");
            return std::nullopt;
        }
        // Drops the two keys, so that Files holds nothing but file names.
        positionals.resize(1);
    }
    // For upgrade this is the input file, then the output file; the other commands have one name.
    parsed.Files = positionals;
    return parsed;
}

// The exit statuses in the text must agree with the codes that RunToolCommand returns.
QString ToolUsage()
{
    return QStringLiteral(
        "Usage: quilltag-tool COMMAND ARGUMENTS [OPTIONS]\n"
        "\n"
        "Commands:\n"
        "  listing FILE [--case lower|upper|as-entered] [--group G | --tag G T]\n"
        "      Print the listing of a tag file: the whole library, one group, or one tag.\n"
        "  compose FILE G T [--shift] [--crlf] [--case lower|upper|as-entered]\n"
        "      Read a selection from standard input and print the text that inserting\n"
        "      tag G T would paste here (LF line breaks); --shift adds the line breaks of\n"
        "      holding Shift, --crlf breaks the lines with CR LF instead.\n"
        "  check FILE\n"
        "      Print the format version and the number of groups and tags not empty.\n"
        "  upgrade IN OUT\n"
        "      Read a tag file of any version and write it in the current version.\n"
        "  export FILE\n"
        "      Write the library that Quilltag keeps for this user as a tag file.\n"
        "  import FILE\n"
        "      Replace the library that Quilltag keeps for this user by a tag file's.\n"
        "      Refused while Quilltag runs, since it stores its own library on exit.\n"
        "\n"
        "G and T are slot keys, 0-9 or A-Z. The letter case defaults to lower.\n"
        "Texts are UTF-8 on standard input and output. The user's library is kept in\n"
        "Velmora/Quilltag.conf in the config folder (XDG_CONFIG_HOME).\n"
        "\n"
        "Exit status: 0 done, 1 not a tag file, 2 invalid file format, 3 a file could not\n"
        "be read or written, 4 Quilltag is running, 64 wrong usage.\n");
}
