// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShortCut.h"

#include <QLineEdit>

#include <optional>

class Keyboard;

// A field that takes one key combination as the user presses it and holds it as a hot key
// code. Backspace or Delete alone empties it. Combinations without Ctrl or Alt (none, or Shift
// alone) can be refused, with other modifiers put in place of theirs.
class THotKeyEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit THotKeyEdit(const Keyboard &Keys, QWidget *Parent = nullptr);
    // The field of a group or tag hot key, named htkHotKey: no modifier or Shift alone is
    // taken without modifiers, which the check on OK then refuses for letters and digits.
    static THotKeyEdit *SlotHotKeyField(const Keyboard &Keys, QWidget *Parent);

    TShortCut HotKey() const { return Code; }
    // For a group or tag hot key: true when the combination may be used; otherwise the refusal
    // is shown and the field takes the focus.
    bool ValidateForSlot();
    void SetHotKey(TShortCut ShortCut);
    // A combination without Ctrl or Alt gets Modifiers (scAlt, or 0 for none) instead of its own.
    void SetPlainKeyModifiers(TShortCut Modifiers) { PlainKeyModifiers = Modifiers; }

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    bool event(QEvent *Event) override;

private:
    const Keyboard &Keys;
    TShortCut Code = 0;
    std::optional<TShortCut> PlainKeyModifiers;
};
