// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PickerOnDemand.h"

#include "ui/picker/TfrmTags.h"

// Passes the activation flow's calls on to the window that the stored function returns, asking for
// it anew each time instead of keeping a reference. Even a query such as CurrentGroupKey can
// therefore be the call that makes the window. The function must not be empty, or the call throws
// std::bad_function_call.
PickerOnDemand::PickerOnDemand(std::function<TfrmTags &()> Get) : Picker(std::move(Get)) {}

QChar PickerOnDemand::CurrentGroupKey() const
{
    return Picker().CurrentGroupKey();
}

QChar PickerOnDemand::CurrentTagKey() const
{
    return Picker().CurrentTagKey();
}

void PickerOnDemand::SelectGroup(QChar Key)
{
    Picker().SelectGroup(Key);
}

void PickerOnDemand::SelectTag(QChar Key)
{
    Picker().SelectTag(Key);
}

bool PickerOnDemand::RunModal(FocusList List)
{
    return Picker().RunModal(List);
}

std::optional<bool> PickerOnDemand::ShiftAtChoice() const
{
    return Picker().ShiftAtChoice();
}

void PickerOnDemand::BringToFront()
{
    Picker().BringToFront();
}

bool PickerOnDemand::CloseAsCancel()
{
    return Picker().CloseAsCancel();
}

void PickerOnDemand::SetSelection(const std::optional<QString> &Selection)
{
    Picker().SetSelection(Selection);
}
