// SPDX-License-Identifier: GPL-3.0-or-later
#include "PickerActions.h"

#include "Desktop.h"

#include <QTest>
#include <QThread>

#include <optional>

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
    // The dialog lists its folder and fills its completion list as it opens: a name typed into
    // it meanwhile was seen completed into another one on a busy machine.
    QThread::msleep(700);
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

namespace {

QSize WindowSize(const QString &Window)
{
    // "WIDTH=407" and "HEIGHT=332" among xdotool's shell lines.
    QSize size;
    for (const QByteArray &line :
         Run(QStringLiteral("xdotool"),
             {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), Window})
             .split('\n')) {
        if (line.startsWith("WIDTH="))
            size.setWidth(line.mid(6).toInt());
        else if (line.startsWith("HEIGHT="))
            size.setHeight(line.mid(7).toInt());
    }
    return size;
}

} // namespace

QImage Screenshot(const QString &Picker)
{
    return QImage::fromData(
        Run(QStringLiteral("import"), {QStringLiteral("-window"), Picker, QStringLiteral("png:-")}),
        "PNG");
}

ListRows MeasureRows(const QString &Picker)
{
    const QImage before = Screenshot(Picker);
    Key(QStringLiteral("Down"));
    QThread::msleep(400);
    const QImage after = Screenshot(Picker);
    Key(QStringLiteral("Up"));
    QThread::msleep(200);
    if (before.isNull() || before.size() != after.size())
        return ListRows();
    // The first run of changed lines, looked for in the left third, where only the group list
    // is: its first two rows swapped their colours.
    std::optional<int> top;
    for (int y = 0; y < before.height(); ++y) {
        bool changed = false;
        for (int x = 6; x < before.width() / 3 && !changed; ++x)
            changed = before.pixel(x, y) != after.pixel(x, y);
        if (changed && !top)
            top = y;
        else if (!changed && top)
            return ListRows{*top, (y - *top) / 2};
    }
    return ListRows();
}

void ClickRow(const QString &Picker, const ListRows &Rows, PickerList List, int Row, int Button)
{
    const int width = WindowSize(Picker).width();
    const int x = List == GroupList ? width / 4 : width * 3 / 4;
    const int y = Rows.Top + Rows.Pitch * Row + Rows.Pitch / 2;
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), Picker, QString::number(x),
         QString::number(y), QStringLiteral("click"), QString::number(Button)});
}

QImage ScreenshotWithoutPointer(const QString &Picker)
{
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("400")});
    QThread::msleep(300);
    return Screenshot(Picker);
}

QByteArray Listing(const QString &FileName, const QStringList &Options)
{
    return Run(QStringLiteral(QUILLTAG_TOOL),
               QStringList{QStringLiteral("listing"), FileName} + Options);
}

} // namespace PickerActions
