// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/THotKeyEdit.h"

#include "core/HotKeyRules.h"
#include "platform/Keyboard.h"
#include "ui/messages/PlainMessage.h"

#include <QKeyEvent>

namespace {

// The virtual key of a Qt key, for events that carry no scan code (tests, other platforms).
quint16 VirtualKeyOfQtKey(int Key)
{
    // Qt numbers these keys by their ASCII codes, as the virtual keys are numbered too, so the
    // value passes unchanged: Qt::Key_A is 0x41 on both sides.
    if ((Key >= Qt::Key_0 && Key <= Qt::Key_9) || (Key >= Qt::Key_A && Key <= Qt::Key_Z))
        return static_cast<quint16>(Key);
    // Both ranges run without gaps, so the distance from F1 is enough: F5 gives 0x70 + 4 = 0x74.
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24)
        return static_cast<quint16>(0x70 + (Key - Qt::Key_F1));
    switch (Key) {
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_Space:
        return 0x20;
    default:
        return 0;
    }
}

bool IsModifierKey(int Key)
{
    return Key == Qt::Key_Shift || Key == Qt::Key_Control || Key == Qt::Key_Alt ||
           Key == Qt::Key_Meta || Key == Qt::Key_AltGr || Key == Qt::Key_Super_L ||
           Key == Qt::Key_Super_R;
}

} // namespace

THotKeyEdit::THotKeyEdit(const Keyboard &keys, QWidget *Parent) : QLineEdit(Parent), Keys(keys)
{
    setReadOnly(true); // typed keys become the combination, never text
    SetHotKey(0);
}

THotKeyEdit *THotKeyEdit::SlotHotKeyField(const Keyboard &Keys, QWidget *Parent)
{
    auto *field = new THotKeyEdit(Keys, Parent);
    field->setObjectName(QStringLiteral("htkHotKey"));
    // A set 0 differs from an unset value: it makes keyPressEvent drop Shift from a key pressed
    // without Ctrl or Alt, so Shift+F2 is held as F2 (0x71).
    field->SetPlainKeyModifiers(0);
    return field;
}

void THotKeyEdit::SetHotKey(TShortCut ShortCut)
{
    Code = ShortCut;
    const QString text = ShortCutToText(ShortCut);
    setText(text.isEmpty() ? QStringLiteral("None") : text);
}

bool THotKeyEdit::ValidateForSlot()
{
    if (ValidateHotKey(Code, PlainMessage::Show))
        return true;
    setFocus();
    return false;
}

bool THotKeyEdit::event(QEvent *Event)
{
    // Tab and Backtab are combinations too while the field has the focus.
    if (Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        // Tab alone or with Shift goes on to the base class and still moves the focus.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(Event);
}

void THotKeyEdit::keyPressEvent(QKeyEvent *Event)
{
    const int key = Event->key();
    // A modifier by itself is only the start of a combination, so the held code stays until
    // another key follows.
    if (IsModifierKey(key))
        return;
    const Qt::KeyboardModifiers modifiers = Event->modifiers();
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
    // Only the bare key empties the field; Ctrl+Delete goes on below and becomes a combination.
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && plain &&
        !(modifiers & Qt::ShiftModifier)) {
        SetHotKey(0);
        return;
    }
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape ||
         key == Qt::Key_Return || key == Qt::Key_Enter) &&
        plain) {
        Event->ignore(); // the dialog's own keys
        return;
    }
    // The physical key is asked first, because Qt's key varies with Shift and the layout: Shift+5
    // can arrive as Key_Percent, which VirtualKeyOfQtKey maps to 0.
    quint16 virtualKey = Keys.VirtualKeyOfScanCode(Event->nativeScanCode());
    if (virtualKey == 0)
        virtualKey = VirtualKeyOfQtKey(key);
    // A key unknown both ways leaves the earlier combination in place.
    if (virtualKey == 0)
        return;
    TShortCut code = virtualKey;
    // The set modifiers replace Shift instead of joining it: with scAlt, both F2 and Shift+F2
    // become Alt+F2.
    if (plain && PlainKeyModifiers) {
        code |= *PlainKeyModifiers;
    } else {
        if (modifiers & Qt::ShiftModifier)
            code |= scShift;
        if (modifiers & Qt::ControlModifier)
            code |= scCtrl;
        if (modifiers & Qt::AltModifier)
            code |= scAlt;
    }
    SetHotKey(code);
}
