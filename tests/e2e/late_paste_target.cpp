// SPDX-License-Identifier: GPL-3.0-or-later
// A target for the end-to-end tests that reads the clipboard half a second after Shift+Insert,
// as a slow application does: the pasted text must still be there by then. It also types
// "[F12]" for every F12 and "[Ctrl+Alt+B]" for every Ctrl+Alt and letter that reach it, so it
// shows which keys a grab lets through.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

class LatePasteEdit : public QLineEdit
{
protected:
    void keyPressEvent(QKeyEvent *Event) override
    {
        if (Event->key() == Qt::Key_Insert && Event->modifiers() == Qt::ShiftModifier) {
            QTimer::singleShot(500, this, [this] { insert(QApplication::clipboard()->text()); });
            return;
        }
        if (Event->key() == Qt::Key_F12) {
            insert(QStringLiteral("[F12]"));
            return;
        }
        if (Event->modifiers() == (Qt::ControlModifier | Qt::AltModifier) &&
            Event->key() >= Qt::Key_A && Event->key() <= Qt::Key_Z) {
            insert(QStringLiteral("[Ctrl+Alt+%1]").arg(QChar(Event->key())));
            return;
        }
        QLineEdit::keyPressEvent(Event);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    LatePasteEdit edit;
    edit.setWindowTitle(QStringLiteral("late paste target"));
    edit.setMinimumWidth(400);
    edit.show();
    return application.exec();
}
