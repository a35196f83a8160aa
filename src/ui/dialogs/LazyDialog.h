// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <utility>

// A dialog made at its first use and kept for the rest of the run: the program starts with the
// session, and a dialog that the user never opens should cost nothing.
template <typename Dialog> class LazyDialog
{
public:
    using Maker = std::function<std::unique_ptr<Dialog>()>;

    explicit LazyDialog(Maker Make) : MakeDialog(std::move(Make)) {}
    LazyDialog(const LazyDialog &) = delete;
    LazyDialog &operator=(const LazyDialog &) = delete;

    Dialog &operator*() { return Get(); }
    Dialog *operator->() { return &Get(); }
    // The dialog when it has been made, else nothing.
    Dialog *IfMade() const { return Made.get(); }

private:
    Dialog &Get()
    {
        if (!Made)
            Made = MakeDialog();
        return *Made;
    }

    Maker MakeDialog;
    std::unique_ptr<Dialog> Made;
};
