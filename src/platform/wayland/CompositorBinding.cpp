// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/CompositorBinding.h"

#include "platform/VirtualKeyMap.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <xkbcommon/xkbcommon.h>

// Builds the text a user needs to bind a shortcut to the program, and the form in which that text
// names the program. The shortcut splits into a key, named by xkbcommon, and modifier flags.
QString CompositorBinding(TShortCut ShortCut, const QString &Command, bool Sway)
{
    const quint32 keySym = KeySymForVirtualKey(ShortCut & 0xFF);
    char name[64];
    if (keySym == 0 || xkb_keysym_get_name(keySym, name, sizeof name) <= 0)
        return QString();
    if (!Sway)
        return QStringLiteral("%1: %2").arg(ShortCutToText(ShortCut), Command);
    QStringList keys;
    if (ShortCut & scCtrl)
        keys << QStringLiteral("Ctrl");
    if (ShortCut & scAlt)
        keys << QStringLiteral("Alt");
    if (ShortCut & scShift)
        keys << QStringLiteral("Shift");
    // The key follows its modifiers: Ctrl and Alt with a key named F5 give "bindsym Ctrl+Alt+F5
    // exec" and the command.
    keys << QString::fromLatin1(name);
    return QStringLiteral("bindsym %1 exec %2").arg(keys.join(u'+'), Command);
}

QString ProgramForBinding(const QString &ProgramPath)
{
    const QString name = QFileInfo(ProgramPath).fileName();
    const QString found = QStandardPaths::findExecutable(name);
    // Canonical paths resolve symbolic links, so a link on the search path counts as this program,
    // while another program of the same name does not.
    if (!found.isEmpty() &&
        QFileInfo(found).canonicalFilePath() == QFileInfo(ProgramPath).canonicalFilePath())
        return name;
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    if (plain.match(ProgramPath).hasMatch())
        return ProgramPath;
    QString quoted = ProgramPath;
    // Within single quotes the shell has no escape, so each quote ends the string, adds an escaped
    // quote and starts again: it's becomes 'it'\''s'.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}
