// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAction;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class TTabListBox;
class TfrmTags;

// The picker's parts as a user finds them on the screen, by the names the window gives them: the
// tests look at and act on them where a user would, while the program reaches the picker only
// through its methods.
TTabListBox *GroupList(const TfrmTags &Picker);
TTabListBox *TagList(const TfrmTags &Picker);
QPlainTextEdit *HintPane(const TfrmTags &Picker);
QPlainTextEdit *PreviewPane(const TfrmTags &Picker);
QToolBar *Toolbar(const TfrmTags &Picker);
QMenu *ListMenu(const TfrmTags &Picker);
// A toolbar button ("tbt...") or context-menu item ("mni..."); stops the test when there is
// none of that name.
QAction *PickerAction(const TfrmTags &Picker, const QString &Name);
