// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/xdg/XdgAutostart.h"

#include "core/AtomicFile.h"
#include "core/QuilltagError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// Turns starting at login on or off by writing or removing one desktop file in the user's
// autostart folder. Apply takes the file's place from EntryFileName and puts the program's path in
// twice, through ExecValue and TryExecValue, because the two keys are escaped by different rules.
// No state is kept between calls.
QString XdgAutostart::EntryFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/Velmora Quilltag.desktop");
}

// The order of the two passes matters, since the second must also double the backslashes that the
// first adds. The path /opt/a$b becomes "/opt/a\$b" and then "/opt/a\\$b"; one backslash in the
// path ends up as four.
QString XdgAutostart::ExecValue(const QString &ProgramPath)
{
    // Quoted as an Exec argument: inside double quotes, ", `, $ and \ are escaped.
    QString argument;
    for (const QChar c : ProgramPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            argument += u'\\';
        argument += c;
    }
    argument = u'"' + argument + u'"';
    // Then as a desktop file value: a backslash is written twice, and % is a field code.
    QString value;
    for (const QChar c : argument) {
        if (c == u'\\')
            value += QLatin1String("\\\\");
        else if (c == u'%')
            value += QLatin1String("%%");
        else
            value += c;
    }
    return value;
}

QString XdgAutostart::TryExecValue(const QString &ProgramPath)
{
    // A plain string value: only the backslash and control characters are escaped.
    QString value;
    // There are no quotes and no field codes here, so /opt/50% stays as it is, while ExecValue
    // doubles the percent sign.
    for (const QChar c : ProgramPath) {
        if (c == u'\\')
            value += QLatin1String("\\\\");
        else if (c == u'\n')
            value += QLatin1String("\\n");
        else if (c == u'\t')
            value += QLatin1String("\\t");
        else if (c == u'\r')
            value += QLatin1String("\\r");
        else
            value += c;
    }
    return value;
}

void XdgAutostart::Apply(bool Wanted, const QString &ProgramPath)
{
    const QString fileName = EntryFileName();
    if (!Wanted) {
        // An entry that is already gone counts as removed, so turning the start-up off twice is no
        // error.
        if (QFileInfo::exists(fileName) && !QFile::remove(fileName)) {
            throw FileAccessError(QStringLiteral("Cannot remove the start-up entry \"%1\".")
                                      .arg(QDir::toNativeSeparators(fileName)));
        }
        return;
    }
    // The autostart folder may not exist yet; mkpath also succeeds when it does.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // Both values go into one arg call, which fills the places in a single pass. With two calls, a
    // path containing %2 would have the second value put into it.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Quilltag\n"
                                         "Comment=Wraps the selected text in HTML tags\n"
                                         "Exec=%1\n"
                                         "TryExec=%2\n"
                                         "Icon=com.velmora.Quilltag\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(ExecValue(ProgramPath), TryExecValue(ProgramPath));
    WriteFileAtomically(fileName, entry.toUtf8());
}
