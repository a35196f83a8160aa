// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picker/TabStopDelegate.h"

#include "ui/picker/TTabListBox.h"

#include <QApplication>
#include <QPainter>

namespace {

QColor Blend(const QColor &From, const QColor &To, double Share)
{
    return QColor::fromRgbF(float(From.redF() + (To.redF() - From.redF()) * Share),
                            float(From.greenF() + (To.greenF() - From.greenF()) * Share),
                            float(From.blueF() + (To.blueF() - From.blueF()) * Share));
}

// The list without the focus shows its selection in the inactive colours, as desktops do, so
// the user sees which list a slot key goes to. Many styles give both colour groups one
// highlight; then a muted one is made from the window's and the text's colours.
void UseInactiveHighlight(QPalette &Palette)
{
    QColor highlight = Palette.color(QPalette::Inactive, QPalette::Highlight);
    QColor text = Palette.color(QPalette::Inactive, QPalette::HighlightedText);
    if (highlight == Palette.color(QPalette::Active, QPalette::Highlight)) {
        highlight = Blend(Palette.color(QPalette::Active, QPalette::Window),
                          Palette.color(QPalette::Active, QPalette::Text), 0.22);
        text = Palette.color(QPalette::Active, QPalette::Text);
    }
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        Palette.setColor(group, QPalette::Highlight, highlight);
        Palette.setColor(group, QPalette::HighlightedText, text);
    }
}

} // namespace

TabStopDelegate::TabStopDelegate(TTabListBox *list) : QStyledItemDelegate(list), List(list) {}

void TabStopDelegate::paint(QPainter *Painter, const QStyleOptionViewItem &Option,
                            const QModelIndex &Index) const
{
    QStyleOptionViewItem option = Option;
    initStyleOption(&option, Index);
    if (!List->hasFocus())
        UseInactiveHighlight(option.palette);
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
