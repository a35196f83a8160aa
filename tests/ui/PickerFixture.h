// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordingPrinter.h"
#include "core/Settings.h"
#include "core/TTags.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeHotKeys.h"
#include "platform/fake/FakeKeyboard.h"
#include "platform/fake/FakeStartupEntry.h"
#include "platform/fake/FakeWindowSystem.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class ExchangeCommands;
class FindCommands;
class LibraryCommands;
class PickerEditing;
class PrintCommands;
class QAction;
class TTabListBox;
class TfrmFind;
class TfrmGroup;
class TfrmPrint;
class TfrmTag;
class TfrmTags;
class TfrmXGroups;
class TfrmXTags;

// The picker with its dialogs and editing commands on the fake platform, over a small library:
// group 0 "Text" (Ctrl+Alt+T; B "Bold" STRONG with Ctrl+Alt+B, P "Paragraph"; remembers P),
// group F "Forms" (3 "Input"), group L "Lists" (1 "Item" li) and group 5, named but empty. The
// print command prints on a recording printer.
class PickerFixture
{
public:
    PickerFixture();
    ~PickerFixture();

    // A fresh library, options, picker and dialogs (from a test's init).
    void SetUp();
    // Shows the picker on group 0 with empty items shown or hidden, the tag list focused.
    void Show(bool ShowEmpty = true);
    // Selects a slot as the program does, and checks that it is selected.
    void SelectSlot(QChar Group, QChar Tag);
    // The picker's toolbar button or menu item of that name.
    QAction *Command(const QString &Name) const;
    static QStringList Lines(const TTabListBox *List);

    TTags Library;
    Settings Options;
    FakeKeyboard Keys;
    FakeWindowSystem Windows;
    FakeClipboard Board;
    FakeHotKeys HotKeyWatch;
    FakeStartupEntry Startup;
    RecordingPrinter::Log Printed;
    std::unique_ptr<TfrmTags> Picker;
    // Made and wired as the program makes them.
    std::unique_ptr<PickerEditing> Editing;
    TfrmGroup *GroupDialog = nullptr;
    TfrmTag *TagDialog = nullptr;
    TfrmXGroups *XGroupsDialog = nullptr;
    TfrmXTags *XTagsDialog = nullptr;
    TfrmFind *FindDialog = nullptr;
    TfrmPrint *PrintDialog = nullptr;
    LibraryCommands *Commands = nullptr;
    PrintCommands *Prints = nullptr;
    std::unique_ptr<QTemporaryDir> Folder;
};
