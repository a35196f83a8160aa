// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picker/TabStopDelegate.h"

#include "ui/picker/TTabListBox.h"

#include <QApplication>
#include <QPainter>

TabStopDelegate::TabStopDelegate(TTabListBox *list) : QStyledItemDelegate(list), List(list) {}

void TabStopDelegate::paint(QPainter *Painter, const QStyleOptionViewItem &Option,
                            const QModelIndex &Index) const
{
    QStyleOptionViewItem option = Option;
    initStyleOption(&option, Index);
    const QStringList pieces = option.text.split(u'\t');
    option.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, Painter, widget);

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
    const QList<int> stops = List->TabStops();
    Painter->save();
    Painter->setPen(option.palette.color(
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    int x = area.left();
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            // The next stop after the text so far; past the last stop, one more stop's width.
            const int used = x - area.left();
            int next = used + stops.last();
            for (const int stop : stops) {
                if (stop > used) {
                    next = stop;
                    break;
                }
            }
            x = area.left() + next;
        }
        Painter->drawText(QRect(x, area.top(), area.right() - x, area.height()),
                          Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, pieces[i]);
        x += option.fontMetrics.horizontalAdvance(pieces[i]);
    }
    Painter->restore();
}
