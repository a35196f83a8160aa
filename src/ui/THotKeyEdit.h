#pragma once

#include "ShortCut.h"

#include <QLineEdit>

class Keyboard;

// A field that takes one key combination as the user presses it and holds it as a hot key
// code. Backspace or Delete alone empties it. Combinations without Ctrl or Alt (none, or Shift
// alone) can be refused, with Alt put in place of their modifiers.
class THotKeyEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit THotKeyEdit(const Keyboard &Keys, QWidget *Parent = nullptr);

    TShortCut HotKey() const { return Code; }
    void SetHotKey(TShortCut ShortCut);
    // When set, a combination without Ctrl or Alt gets Alt instead of its modifiers.
    void SetAltForPlainKeys(bool On) { AltForPlainKeys = On; }

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    bool event(QEvent *Event) override;

private:
    const Keyboard &Keys;
    TShortCut Code = 0;
    bool AltForPlainKeys = false;
};
