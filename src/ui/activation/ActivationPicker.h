// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

#include <optional>

// The picker as an activation sees it: which group and tag are chosen, choosing them, and
// showing it. The activation flow knows the window through this alone.
class ActivationPicker
{
public:
    // The list that has the focus when the picker shows.
    enum class FocusList
    {
        Groups,
        Tags
    };

    virtual ~ActivationPicker() = default;

    // The keys of the chosen group and tag; null when no row is chosen.
    virtual QChar CurrentGroupKey() const = 0;
    virtual QChar CurrentTagKey() const = 0;
    // Chooses a group (its tags then show, with its remembered tag chosen) or a tag of the
    // current group, as the program does.
    virtual void SelectGroup(QChar Key) = 0;
    virtual void SelectTag(QChar Key) = 0;
    // Shows the picker with the focus in the list and runs it until it closes; true for OK.
    virtual bool RunModal(FocusList List) = 0;
    // Whether Shift was held on the key that closed the picker with OK; nothing when no key
    // closed it (the OK button was clicked).
    virtual std::optional<bool> ShiftAtChoice() const = 0;
    // Brings the open picker to the front, or the dialog opened from it that is above it.
    virtual void BringToFront() = 0;
    // Closes the open picker as its Cancel button does; false, and left open, while a dialog
    // opened from it is open, so no edit in progress is lost.
    virtual bool CloseAsCancel() = 0;
    // The selection that the chosen tag will be put around, once it has arrived (nothing while
    // it is unknown), so the picker can say when OK will take the tag off instead.
    virtual void SetSelection(const std::optional<QString> &Selection) = 0;
};
