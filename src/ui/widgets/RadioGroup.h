// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QWidget;

// A group box of radio buttons in Columns columns; the id of each button is its item index.
QGroupBox *MakeRadioGroup(const QString &Title, const QStringList &Items, int Columns,
                          QButtonGroup *&Buttons, QWidget *Parent);

// Checks the button of item Index; an index outside the items (a stored 5, say) checks none.
void CheckRadioItem(QButtonGroup *Buttons, int Index);
