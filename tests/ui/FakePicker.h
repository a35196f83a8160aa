// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/activation/ActivationPicker.h"

#include <QList>

#include <functional>

// The picker as the activation flow sees it, without a window: what was chosen, and a user who
// acts while it is shown.
class FakePicker : public ActivationPicker
{
public:
    QChar CurrentGroupKey() const override { return Group; }
    QChar CurrentTagKey() const override { return Tag; }
    // As the picker, choosing a group chooses its remembered tag (none here).
    void SelectGroup(QChar Key) override;
    void SelectTag(QChar Key) override { Tag = Key; }
    bool RunModal(FocusList List) override;
    std::optional<bool> ShiftAtChoice() const override { return ChoiceShift; }
    void BringToFront() override { ++Raised; }
    bool CloseAsCancel() override;
    void SetSelection(const std::optional<QString> &Given) override { Selection = Given; }

    QChar Group;
    QChar Tag;
    // The selection as the flow told it.
    std::optional<QString> Selection;
    // The user at the shown picker, who may pick or press keys elsewhere meanwhile; gives OK
    // or Cancel. Cancel when not set.
    std::function<bool(FocusList List)> User;
    // The list in focus at each showing.
    QList<FocusList> Shown;
    int Raised = 0;
    // A dialog opened from the picker is open: it cannot be closed.
    bool DialogOpen = false;
    // Closed as Cancel while the user acted.
    bool ClosedAsCancel = false;
    // Shift on the key with which the user chose; nothing for a click on OK.
    std::optional<bool> ChoiceShift;
};
