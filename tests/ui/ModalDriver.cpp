#include "ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTimer>

namespace {

constexpr int PollInterval = 10;
constexpr int GiveUpAfter = 5000;

} // namespace

void OnNextModal(std::function<void(QDialog *Dialog)> Act)
{
    auto *timer = new QTimer;
    auto *waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, Act = std::move(Act)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        *waited += PollInterval;
        const bool ready = dialog && dialog->isVisible();
        if (!ready && *waited < GiveUpAfter)
            return;
        timer->stop();
        timer->deleteLater();
        delete waited;
        if (ready)
            Act(dialog);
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
            files->selectFile(FileName);
            Dialog->accept(); // QFileDialog's own, through the public base
        }
    });
}
