// A target for the end-to-end tests that reads the clipboard half a second after Shift+Insert,
// as a slow application does: the pasted text must still be there by then. It also types
// "[F12]" for every F12 that reaches it, so a grab that lets keys through shows.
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
