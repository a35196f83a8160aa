/*
 * Builds a titled box of radio buttons whose button ids are the item indexes, and checks one by
 * such an index.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

QGroupBox *MakeRadioGroup(const QString &Title, const QStringList &Items, int Columns,
                          QButtonGroup *&Buttons, QWidget *Parent)
{
    auto *box = new QGroupBox(Title, Parent);
    auto *layout = new QGridLayout(box);
    Buttons = new QButtonGroup(box);
    for (int i = 0; i < Items.size(); ++i) {
        auto *button = new QRadioButton(Items[i], box);
        Buttons->addButton(button, i);
        // With 2 columns, item 3 lands in row 1, column 1.
        layout->addWidget(button, i / Columns, i % Columns);
    }
    return box;
}

void CheckRadioItem(QButtonGroup *Buttons, int Index)
{
    // An exclusive group would keep its checked button checked, so an index outside the items
    // could not clear it.
    Buttons->setExclusive(false);
    for (QAbstractButton *button : Buttons->buttons())
        button->setChecked(Buttons->id(button) == Index);
    Buttons->setExclusive(true);
}
