// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

// A list whose lines keep their TAB characters and are drawn at tab stops of 12 and 60 dialog
// units (a dialog unit is a quarter of the average character width of the list's font), so
// the slot keys and the labels line up in columns.
class TTabListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TTabListBox(QWidget *Parent = nullptr);

    // The tab stops in pixels for the list's font.
    QList<int> TabStops() const;

protected:
    // The selection's colours follow the focus.
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;
};
