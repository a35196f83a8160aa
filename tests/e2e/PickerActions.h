// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// What the end-to-end suites do in the picker and its dialogs, as a user does it.
namespace PickerActions {

// The toolbar's buttons in their order.
enum ToolButton
{
    Load,
    Save,
    Print,
    Find,
    FindNext,
    HideEmpty,
    GroupProperties,
    TagProperties,
    ExchangeGroups,
    ExchangeTags,
    CopyTag,
    ClearAll,
    ClearGroup,
    ClearTag
};

// Clicks a button of the picker's toolbar.
void ClickToolButton(const QString &Picker, ToolButton Button);

// Answers a box that asks (Yes is its default button) once it is in front of Owner.
void AnswerYes(const QString &Owner);

// Types a full path into the file dialog of this title and confirms it; false when no such
// dialog came or it did not close.
bool ChooseFile(const QString &Title, const QString &FileName);

// The picker window as the screen shows it, without its frame.
QImage Screenshot(const QString &Picker);

// Where the lists' rows are on the screen: the top of the first row and a row's height, in
// the picker's own coordinates; a pitch of 0 when they were not found.
struct ListRows
{
    int Top = 0;
    int Pitch = 0;
};
// Measures the rows in the group list, which must have the focus (as after F12): moves its
// selection one row down and back, and sees which lines of the screen changed.
ListRows MeasureRows(const QString &Picker);

enum PickerList
{
    GroupList,
    TagList
};
// Clicks a row of a list with a mouse button (1 left, 3 right).
void ClickRow(const QString &Picker, const ListRows &Rows, PickerList List, int Row,
              int Button = 1);

// The picker as the screen shows it once the pointer has left it, so no hovered part is lit.
QImage ScreenshotWithoutPointer(const QString &Picker);

// The listing of a tag file by the command-line companion, with its options (a scope, say).
QByteArray Listing(const QString &FileName, const QStringList &Options = {});

} // namespace PickerActions
