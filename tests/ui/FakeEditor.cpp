// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeEditor.h"

#include "platform/KeyEvent.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeKeyboard.h"
#include "platform/fake/FakeWindowSystem.h"

// Sets a handler on the fake keyboard that goes through the played events in order and puts
// Selection on the board at an Insert press while Control is down and Editor has the focus.
void CopyOnCtrlInsert(FakeKeyboard &Keys, const FakeWindowSystem &Windows, FakeClipboard &Board,
                      WindowId Editor, const QString &Selection)
{
    // Windows and Board are held by reference, so both must outlive the handler.
    Keys.OnPlay = [&Windows, &Board, Editor, Selection](const std::vector<TEventNode> &Events) {
        // Starts false for each played batch: Control pressed in an earlier batch does not count.
        bool ctrl = false;
        for (const TEventNode &event : Events) {
            if (event.VirtualKey == VK_CONTROL)
                ctrl = event.Message == WM_KEYDOWN;
            else if (event.Message == WM_KEYDOWN && event.VirtualKey == VK_INSERT && ctrl &&
                     Windows.Focus == Editor)
                Board.Text = Selection;
        }
    };
}
