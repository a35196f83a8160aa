// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

class WindowSystem;

// A field for one slot key ("0" to "9", "A" to "Z"): a typed letter is taken in upper case, any
// other character is dropped with the desktop's beep, and Backspace either works or beeps too.
// Text that arrives another way (pasted through the field's menu) is shown upper-cased, and
// IsSlotKey tells whether the field holds a key that a command may act on.
class SlotKeyEdit : public QLineEdit
{
    Q_OBJECT

public:
    SlotKeyEdit(WindowSystem &Windows, bool BackspaceAllowed, QWidget *Parent = nullptr);

    bool IsSlotKey() const;
    // The key the field holds, or the null character.
    QChar Key() const;

protected:
    void keyPressEvent(QKeyEvent *Event) override;

private:
    WindowSystem &Windows;
    bool BackspaceAllowed;
};
