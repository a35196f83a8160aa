// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/messages/ModalRun.h"

#include <QApplication>
#include <QDialog>

int RunModal(QDialog &Dialog)
{
    // Popups that were open before stay; those opened with the dialog go with it. Each close
    // takes one off the application's stack of popups.
    const QWidget *before = QApplication::activePopupWidget();
    const int result = Dialog.exec();
    for (int open = 0; open < 8; ++open) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup || popup == before)
            break;
        popup->close();
    }
    return result;
}
