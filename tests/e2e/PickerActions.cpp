// SPDX-License-Identifier: GPL-3.0-or-later
#include "PickerActions.h"

#include "Desktop.h"

#include <QTest>
#include <QThread>

using namespace Desktop;

namespace PickerActions {

void ClickToolButton(const QString &Picker, ToolButton Button)
{
    // The picker's buttons are 24 pixels square and 1 apart; Qt's Fusion style makes each
    // separator 6 wide, and starts 4 pixels inside the window's top left corner.
    int separators = 0;
    for (const ToolButton after : {Save, Print, FindNext, HideEmpty, TagProperties, CopyTag})
        separators += Button > after ? 1 : 0;
    const int x = 4 + 25 * Button + 7 * separators + 12;
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), Picker, QString::number(x),
         QStringLiteral("16"), QStringLiteral("click"), QStringLiteral("1")});
}

void AnswerYes(const QString &Owner)
{
    QTRY_VERIFY_WITH_TIMEOUT(ActiveWindow() != Owner, 5000);
    QThread::msleep(200);
    Key(QStringLiteral("Return"));
}

bool ChooseFile(const QString &Title, const QString &FileName)
{
    const QString dialog =
        WaitForWindow(QStringLiteral("^%1$").arg(Title), QStringLiteral("--name"));
    if (dialog.isEmpty())
        return false;
    Activate(dialog);
    Key(QStringLiteral("ctrl+a"));
    Type(FileName);
    QThread::msleep(300);
    // A second Return takes the name when the field's completion list took the first.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Key(QStringLiteral("Return"));
        QThread::msleep(500);
        if (Run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), QStringLiteral("^%1$").arg(Title)})
                .trimmed()
                .isEmpty())
            return true;
    }
    return false;
}

QByteArray Listing(const QString &FileName, const QStringList &Options)
{
    return Run(QStringLiteral(QUILLTAG_TOOL),
               QStringList{QStringLiteral("listing"), FileName} + Options);
}

} // namespace PickerActions
