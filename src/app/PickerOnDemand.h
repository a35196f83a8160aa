// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/activation/ActivationPicker.h"

#include <functional>

class TfrmTags;

// The picker as the activation flow reaches it, made when an activation first needs it: a
// program that waits in the tray all day should not hold a window it has not shown.
class PickerOnDemand : public ActivationPicker
{
public:
    // Get makes the picker at its first call and gives the same one after.
    explicit PickerOnDemand(std::function<TfrmTags &()> Get);

    QChar CurrentGroupKey() const override;
    QChar CurrentTagKey() const override;
    void SelectGroup(QChar Key) override;
    void SelectTag(QChar Key) override;
    bool RunModal(FocusList List) override;
    std::optional<bool> ShiftAtChoice() const override;
    void BringToFront() override;
    bool CloseAsCancel() override;
    void SetSelection(const std::optional<QString> &Selection) override;

private:
    std::function<TfrmTags &()> Picker;
};
