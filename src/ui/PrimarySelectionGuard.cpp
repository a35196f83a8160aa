// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PrimarySelectionGuard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Shift with a cursor key, or select all, done through the field's own functions, which
// select without offering the selection.
bool SelectInLineEdit(QLineEdit *Edit, const QKeyEvent *Key)
{
    if (Key->matches(QKeySequence::SelectAll))
        Edit->selectAll();
    else if (Key->matches(QKeySequence::SelectNextChar))
        Edit->cursorForward(true);
    else if (Key->matches(QKeySequence::SelectPreviousChar))
        Edit->cursorBackward(true);
    else if (Key->matches(QKeySequence::SelectNextWord))
        Edit->cursorWordForward(true);
    else if (Key->matches(QKeySequence::SelectPreviousWord))
        Edit->cursorWordBackward(true);
    else if (Key->matches(QKeySequence::SelectStartOfLine) ||
             Key->matches(QKeySequence::SelectStartOfBlock) ||
             Key->matches(QKeySequence::SelectStartOfDocument))
        Edit->home(true);
    else if (Key->matches(QKeySequence::SelectEndOfLine) ||
             Key->matches(QKeySequence::SelectEndOfBlock) ||
             Key->matches(QKeySequence::SelectEndOfDocument))
        Edit->end(true);
    else if (Key->matches(QKeySequence::Copy) && Edit->hasSelectedText())
        Edit->copy();
    else
        return false;
    return true;
}

bool SelectInTextCursor(QTextCursor &Cursor, const QKeyEvent *Key)
{
    static const std::pair<QKeySequence::StandardKey, QTextCursor::MoveOperation> moves[] = {
        {QKeySequence::SelectNextChar, QTextCursor::NextCharacter},
        {QKeySequence::SelectPreviousChar, QTextCursor::PreviousCharacter},
        {QKeySequence::SelectNextWord, QTextCursor::NextWord},
        {QKeySequence::SelectPreviousWord, QTextCursor::PreviousWord},
        {QKeySequence::SelectNextLine, QTextCursor::Down},
        {QKeySequence::SelectPreviousLine, QTextCursor::Up},
        {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine},
        {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine},
        {QKeySequence::SelectStartOfBlock, QTextCursor::StartOfBlock},
        {QKeySequence::SelectEndOfBlock, QTextCursor::EndOfBlock},
        {QKeySequence::SelectStartOfDocument, QTextCursor::Start},
        {QKeySequence::SelectEndOfDocument, QTextCursor::End},
    };
    if (Key->matches(QKeySequence::SelectAll)) {
        Cursor.select(QTextCursor::Document);
        return true;
    }
    for (const auto &[key, move] : moves) {
        if (Key->matches(key)) {
            Cursor.movePosition(move, QTextCursor::KeepAnchor);
            return true;
        }
    }
    return false;
}

// The plain or rich text field whose viewport or self Object is.
QAbstractScrollArea *TextFieldOf(QObject *Object)
{
    for (QObject *candidate : {Object, Object ? Object->parent() : nullptr}) {
        if (qobject_cast<QPlainTextEdit *>(candidate) || qobject_cast<QTextEdit *>(candidate))
            return static_cast<QAbstractScrollArea *>(candidate);
    }
    return nullptr;
}

QTextCursor CursorOf(QAbstractScrollArea *Field)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(Field))
        return plain->textCursor();
    return static_cast<QTextEdit *>(Field)->textCursor();
}

void SetCursorOf(QAbstractScrollArea *Field, const QTextCursor &Cursor)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(Field)) {
        plain->setTextCursor(Cursor);
        plain->ensureCursorVisible();
    } else {
        auto *rich = static_cast<QTextEdit *>(Field);
        rich->setTextCursor(Cursor);
        rich->ensureCursorVisible();
    }
}

} // namespace

bool PrimarySelectionGuard::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type type = Event->type();
    if (Delivering || (type != QEvent::KeyPress && type != QEvent::MouseButtonRelease))
        return false;
    const bool leftRelease = type == QEvent::MouseButtonRelease &&
                             static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton;

    if (auto *edit = qobject_cast<QLineEdit *>(Watched)) {
        // A line edit only offers its selection when the button comes up (dragging text out of
        // it is off), so the release has nothing else to do on a desktop.
        if (leftRelease)
            return true;
        // A read-only field may take every key for itself (the hot-key field does).
        if (type == QEvent::KeyPress && !edit->isReadOnly())
            return SelectInLineEdit(edit, static_cast<QKeyEvent *>(Event));
        return false;
    }

    QAbstractScrollArea *field = TextFieldOf(Watched);
    if (!field)
        return false;
    if (type == QEvent::KeyPress && Watched == field) {
        QTextCursor cursor = CursorOf(field);
        if (!SelectInTextCursor(cursor, static_cast<QKeyEvent *>(Event)))
            return false;
        SetCursorOf(field, cursor);
        return true;
    }
    if (leftRelease && Watched == field->viewport()) {
        // The field ends its mouse selection with the selection set aside, so it offers
        // nothing; the selection comes back unless the release itself moved the cursor.
        const QTextCursor selected = CursorOf(field);
        QTextCursor collapsed = selected;
        collapsed.clearSelection();
        SetCursorOf(field, collapsed);
        Delivering = true;
        QApplication::sendEvent(Watched, Event);
        Delivering = false;
        const QTextCursor after = CursorOf(field);
        if (!after.hasSelection() && after.position() == collapsed.position())
            SetCursorOf(field, selected);
        return true;
    }
    return false;
}
