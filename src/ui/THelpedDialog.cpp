/*
 * Gives a dialog its help: F1 opens the topic of the focused control, found through the list set
 * with SetHelpContexts, while the help button opens the topic of the form itself.
 */
#include "THelpedDialog.h"

#include <QKeyEvent>

THelpedDialog::THelpedDialog(int formHelpContext, HelpOpener openHelp, QWidget *parent)
    : QDialog(parent), FormHelpContext(formHelpContext), OpenHelp(std::move(openHelp))
{}

void THelpedDialog::SetHelpContexts(std::initializer_list<std::pair<const QWidget *, int>> Contexts)
{
    HelpContexts.assign(Contexts.begin(), Contexts.end());
}

int THelpedDialog::FocusedHelpContext() const
{
    // The focused control's own entry first, then that of the nearest container listed.
    for (const QWidget *widget = focusWidget(); widget && widget != this;
         widget = widget->parentWidget()) {
        for (const auto &[listed, context] : HelpContexts) {
            if (listed == widget)
                return context;
        }
    }
    return FormHelpContext;
}

void THelpedDialog::btnHelpClick()
{
    if (OpenHelp)
        OpenHelp(FormHelpContext);
}

QString THelpedDialog::DisplayText(const QString &Text)
{
    QString shown = Text;
    // Pairs go first; otherwise "a\r\nb" would end up with two line breaks instead of one.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

void THelpedDialog::keyPressEvent(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_F1) {
        if (OpenHelp)
            OpenHelp(FocusedHelpContext());
        // F1 ends here even without a help opener, so the base dialog never sees it.
        return;
    }
    QDialog::keyPressEvent(Event);
}
