// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QShortcutEvent>

namespace {

// Qt clicks a button whose mnemonic is pressed a tenth of a second later, to show the press; an
// Enter typed in that time closes the dialog on the old choice. The items take their mnemonic
// at once instead.
class ImmediateMnemonics : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() != QEvent::Shortcut ||
            static_cast<QShortcutEvent *>(Event)->isAmbiguous())
            return false;
        auto *button = static_cast<QAbstractButton *>(Watched);
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }
};

} // namespace

QGroupBox *MakeRadioGroup(const QString &Title, const QStringList &Items, int Columns,
                          QButtonGroup *&Buttons, QWidget *Parent)
{
    auto *box = new QGroupBox(Title, Parent);
    auto *layout = new QGridLayout(box);
    Buttons = new QButtonGroup(box);
    auto *mnemonics = new ImmediateMnemonics(box);
    for (int i = 0; i < Items.size(); ++i) {
        auto *button = new QRadioButton(Items[i], box);
        Buttons->addButton(button, i);
        button->installEventFilter(mnemonics);
        layout->addWidget(button, i / Columns, i % Columns);
    }
    return box;
}

void CheckRadioItem(QButtonGroup *Buttons, int Index)
{
    Buttons->setExclusive(false);
    for (QAbstractButton *button : Buttons->buttons())
        button->setChecked(Buttons->id(button) == Index);
    Buttons->setExclusive(true);
}
