// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShortCut.h"

#include <QLabel>

class HotKeys;
class THotKeyEdit;

// Under a hot key field, where the compositor and not the program takes hot keys: the lines of
// the compositor's configuration that bind the field's combination to "quilltag --trigger", or
// what the desktop's shortcuts service has done with it. Hidden where the program takes its hot
// keys itself, and while the field is empty.
class BindingHint : public QLabel
{
    Q_OBJECT

public:
    BindingHint(const THotKeyEdit &Field, QWidget *Parent);

    // The hot keys that say how to bind; none (the default) keeps the hint hidden.
    void Attach(const HotKeys &Watch);
    // What the combination triggers ("activate", "group G", "tag G T"); WithShift adds the
    // line of the combination with Shift.
    void SetTrigger(const QString &Trigger, bool WithShift);

private:
    void Refresh();

    const THotKeyEdit &Field;
    const HotKeys *Watch = nullptr;
    QString Trigger;
    bool WithShift = false;
};
