// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/SlotKeyEdit.h"

#include "core/SlotKey.h"
#include "platform/WindowSystem.h"

#include <QKeyEvent>

// Holds at most one character and filters it by two routes: keyPressEvent checks typed keys, while
// the textChanged handler only changes case. Other text can therefore still get in, so Key checks
// IsSlotKey before it returns a character.
SlotKeyEdit::SlotKeyEdit(WindowSystem &windows, bool backspaceAllowed, QWidget *Parent)
    : QLineEdit(Parent), Windows(windows), BackspaceAllowed(backspaceAllowed)
{
    setMaxLength(1);
    // setText emits textChanged again; for "a" the second pass finds "A" already in upper case and
    // stops.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &Text) {
        if (Text != Text.toUpper())
            setText(Text.toUpper());
    });
}

bool SlotKeyEdit::IsSlotKey() const
{
    return text().size() == 1 && SlotIndex(text().front()) >= 0;
}

QChar SlotKeyEdit::Key() const
{
    return IsSlotKey() ? text().front() : QChar();
}

void SlotKeyEdit::keyPressEvent(QKeyEvent *Event)
{
    const int key = Event->key();
    if (key == Qt::Key_Backspace) {
        if (BackspaceAllowed)
            QLineEdit::keyPressEvent(Event);
        else
            Windows.Beep();
        return;
    }
    // The dialog's own keys, and keys that type nothing (the cursor keys, Delete), work as in
    // any field.
    const QString typed = Event->text();
    // Delete, Enter, Escape and Tab carry control characters as text, so the empty test alone
    // would let them fall through to the beep.
    if (typed.isEmpty() || key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter ||
        key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        QLineEdit::keyPressEvent(Event);
        return;
    }
    const QChar upper = typed.front().toUpper();
    // With "A" selected, typing b replaces it with "B"; with nothing selected the length limit
    // keeps "A".
    if (typed.size() == 1 && SlotIndex(upper) >= 0)
        insert(QString(upper));
    else
        Windows.Beep();
}
