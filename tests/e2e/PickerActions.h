// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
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

// The listing of a tag file by the command-line companion, with its options (a scope, say).
QByteArray Listing(const QString &FileName, const QStringList &Options = {});

} // namespace PickerActions
