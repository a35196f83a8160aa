// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

class TTabListBox;

// Draws a line's TAB-separated pieces at the list's tab stops.
class TabStopDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TabStopDelegate(TTabListBox *List);

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
               const QModelIndex &Index) const override;

private:
    TTabListBox *List;
};
