// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest Qt 6 tray program: an application, a tray icon and its menu, and, as a tray
// program must, a box that says so once when the desktop has no tray. The idle memory benchmark
// holds Quilltag against it on the same desktop.
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QMenu menu;
    menu.addAction(QStringLiteral("&About..."));
    menu.addAction(QStringLiteral("&Properties..."));
    menu.addSeparator();
    menu.addAction(QStringLiteral("&Exit"), &app, &QCoreApplication::quit);
    QSystemTrayIcon tray(app.style()->standardIcon(QStyle::SP_FileIcon));
    tray.setToolTip(QStringLiteral("bare tray"));
    tray.setContextMenu(&menu);
    tray.show();
    // The same wait and the same kind of box as Quilltag's notice.
    QTimer::singleShot(5000, &app, [] {
        if (QSystemTrayIcon::isSystemTrayAvailable())
            return;
        auto *box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("bare tray"),
                                    QStringLiteral("This desktop has no system tray, so this "
                                                   "program cannot show its icon and menu there."),
                                    QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    });
    return app.exec();
}
