// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picker/TTabListBox.h"

#include "ui/picker/TabStopDelegate.h"

namespace {

// Sets up a single-selection list whose TabStopDelegate asks TabStops for pixel positions and
// picks the selection colours by focus, which is why both focus handlers repaint the viewport.
constexpr int DialogUnitStops[] = {12, 60};

} // namespace

TTabListBox::TTabListBox(QWidget *Parent) : QListWidget(Parent)
{
    setItemDelegate(new TabStopDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

QList<int> TTabListBox::TabStops() const
{
    const int average = fontMetrics().averageCharWidth();
    QList<int> stops;
    // At an average width of 7 pixels the stops are 12 * 7 / 4 = 21 and 60 * 7 / 4 = 105.
    for (const int units : DialogUnitStops)
        stops << units * average / 4;
    return stops;
}

void TTabListBox::focusInEvent(QFocusEvent *Event)
{
    QListWidget::focusInEvent(Event);
    viewport()->update();
}

void TTabListBox::focusOutEvent(QFocusEvent *Event)
{
    QListWidget::focusOutEvent(Event);
    viewport()->update();
}
