// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Keeps the program's text fields from taking the X primary selection. The selection that an
// activation replaces lives in the target as its primary selection; GTK programs drop it the
// moment another program takes the primary selection, and the paste would then land beside the
// text instead of over it. Selections made in the program's fields (select all, Shift with the
// cursor keys, the mouse) are kept on screen but not offered to other programs.
class PrimarySelectionGuard : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // True while a mouse release is handed on to its field by the guard itself.
    bool Delivering = false;
};
