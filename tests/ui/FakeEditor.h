// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowSystem.h"

#include <QString>

class FakeClipboard;
class FakeKeyboard;
class FakeWindowSystem;

// The target's part in an activation on the fake platform: the editor copies Selection when
// Ctrl+Insert reaches it while it has the keyboard focus, as a real editor would.
void CopyOnCtrlInsert(FakeKeyboard &Keys, const FakeWindowSystem &Windows, FakeClipboard &Board,
                      WindowId Editor, const QString &Selection);
