// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int PollInterval = 10;
constexpr int GiveUpAfter = 5000;
// A dialog still open this long after its act would hold the whole run until the test times
// out: it is closed, and the test fails on what the dialog did not do.
constexpr int LeftOpenLimit = 30000;

QList<QPointer<QTimer>> &Waiting()
{
    static QList<QPointer<QTimer>> timers;
    return timers;
}

} // namespace

void CancelModalActs()
{
    for (const QPointer<QTimer> &timer : std::as_const(Waiting())) {
        if (timer)
            timer->stop(); // its own deleteLater is not reached: free it here
        delete timer;
    }
    Waiting().clear();
}

void OnNextModal(std::function<void(QDialog *Dialog)> Act)
{
    auto *timer = new QTimer;
    timer->setProperty("waited", 0);
    Waiting() << timer;
    QObject::connect(timer, &QTimer::timeout, [timer, Act = std::move(Act)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        const int waited = timer->property("waited").toInt() + PollInterval;
        timer->setProperty("waited", waited);
        const bool ready = dialog && dialog->isVisible();
        if (!ready && waited < GiveUpAfter)
            return;
        timer->stop();
        timer->deleteLater();
        if (!ready)
            return;
        QPointer<QDialog> acted(dialog);
        Act(dialog);
        QTimer::singleShot(LeftOpenLimit, [acted] {
            if (acted && acted->isVisible()) {
                qWarning("a dialog stayed open after the test's act: it is closed");
                acted->reject();
            }
        });
    });
    timer->start(PollInterval);
}

void AnswerFileDialog(const QString &FileName, bool *Shown)
{
    OnNextModal([FileName, Shown](QDialog *Dialog) {
        auto *files = qobject_cast<QFileDialog *>(Dialog);
        if (!files)
            return;
        if (Shown)
            *Shown = true;
        if (FileName.isEmpty()) {
            files->reject();
        } else {
            // Typed into the name field, as a user does; selectFile leaves a focused field alone.
            auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (name)
                name->setText(FileName);
            else
                files->selectFile(FileName);
            Dialog->accept(); // QFileDialog's own, through the public base
        }
    });
}
