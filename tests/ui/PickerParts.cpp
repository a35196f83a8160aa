// SPDX-License-Identifier: GPL-3.0-or-later
#include "PickerParts.h"

#include "ui/picker/TTabListBox.h"
#include "ui/picker/TfrmTags.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>

namespace {

// Finds the picker's widgets, menu and actions by object name. Each function below passes its type
// and name to Find, which searches the children at every depth and ends the run when nothing
// matches, so callers never get null. The parts still belong to the picker and must not be used
// after it is gone.
template <typename Part> Part *Find(const TfrmTags &Picker, const QString &Name)
{
    // Type and name must both match: an object of that name but another type counts as missing.
    auto *part = Picker.findChild<Part *>(Name);
    if (!part)
        qFatal("the picker has no part %s", qPrintable(Name));
    return part;
}

} // namespace

TTabListBox *GroupList(const TfrmTags &Picker)
{
    return Find<TTabListBox>(Picker, QStringLiteral("lsbGroups"));
}

TTabListBox *TagList(const TfrmTags &Picker)
{
    return Find<TTabListBox>(Picker, QStringLiteral("lsbTags"));
}

QPlainTextEdit *HintPane(const TfrmTags &Picker)
{
    return Find<QPlainTextEdit>(Picker, QStringLiteral("memHint"));
}

QPlainTextEdit *PreviewPane(const TfrmTags &Picker)
{
    return Find<QPlainTextEdit>(Picker, QStringLiteral("memPreview"));
}

QToolBar *Toolbar(const TfrmTags &Picker)
{
    return Find<QToolBar>(Picker, QStringLiteral("tbrMain"));
}

QMenu *ListMenu(const TfrmTags &Picker)
{
    return Find<QMenu>(Picker, QStringLiteral("pmnLists"));
}

QAction *PickerAction(const TfrmTags &Picker, const QString &Name)
{
    return Find<QAction>(Picker, Name);
}
