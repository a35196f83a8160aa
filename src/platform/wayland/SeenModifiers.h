// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// The modifiers of the last key that reached one of the program's windows while it was shown:
// on Wayland a client sees the user's keys only while one of its windows has the focus, and Qt
// forgets them when the focus leaves, as it does the moment the picker closes on the key that
// chose the tag.
class SeenModifiers : public QObject
{
public:
    // Watches every key event of the running application.
    SeenModifiers();
    ~SeenModifiers() override;

    Qt::KeyboardModifiers Modifiers() const { return Last; }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    Qt::KeyboardModifiers Last;
};
