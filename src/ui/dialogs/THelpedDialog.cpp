// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/THelpedDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

// Gives dialogs shared help handling and a common button row. A derived constructor passes its own
// context and the help opener, creates its controls, and then registers their contexts, since the
// table holds pointers to existing widgets. F1 looks up the focused control in that table, while
// the Help button goes straight to the dialog's context.
THelpedDialog::THelpedDialog(int formHelpContext, HelpOpener openHelp, QWidget *parent)
    : QDialog(parent), FormHelpContext(formHelpContext), OpenHelp(std::move(openHelp))
{}

void THelpedDialog::SetHelpContexts(std::initializer_list<std::pair<const QWidget *, int>> Contexts)
{
    // Replaces the whole table, so a dialog has to list its contexts in a single call.
    HelpContexts.assign(Contexts.begin(), Contexts.end());
}

QHBoxLayout *THelpedDialog::MakeButtonRow(QPushButton *&Help, QPushButton *&Ok,
                                          QPushButton *&Cancel)
{
    Help = new QPushButton(QStringLiteral("&Help"), this);
    Help->setObjectName(QStringLiteral("btnHelp"));
    connect(Help, &QPushButton::clicked, this, &THelpedDialog::btnHelpClick);
    QHBoxLayout *row = MakeButtonRow(Ok, Cancel);
    // The shorter row starts with a stretch. Inserting at 0 puts Help before it, which pushes Help
    // to the left edge and leaves OK and Cancel at the right.
    row->insertWidget(0, Help);
    return row;
}

QHBoxLayout *THelpedDialog::MakeButtonRow(QPushButton *&Ok, QPushButton *&Cancel)
{
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setObjectName(QStringLiteral("btnOk"));
    Ok->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The row has no parent; the caller must add it to a layout, which then owns it.
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Ok);
    row->addWidget(Cancel);
    return row;
}

QLabel *THelpedDialog::LabelFor(const QString &Caption, QWidget *Buddy)
{
    auto *label = new QLabel(Caption, Buddy->parentWidget());
    label->setBuddy(Buddy);
    return label;
}

int THelpedDialog::FocusedHelpContext() const
{
    // The focused control's own entry first, then that of the nearest container listed.
    for (const QWidget *widget = focusWidget(); widget && widget != this;
         widget = widget->parentWidget()) {
        // In the find dialog, focus on the "Name" box finds no entry for the box itself; one step
        // up, its group box is listed and gives 101.
        for (const auto &[listed, context] : HelpContexts) {
            if (listed == widget)
                return context;
        }
    }
    return FormHelpContext;
}

void THelpedDialog::btnHelpClick()
{
    // Calling an empty std::function throws, so a dialog without an opener ignores the request.
    if (OpenHelp)
        OpenHelp(FormHelpContext);
}

QString THelpedDialog::DisplayText(const QString &Text)
{
    QString shown = Text;
    // CR LF pairs go first. Otherwise "a\r\nb" would become "a\n\nb", with an extra blank line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

void THelpedDialog::keyPressEvent(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_F1) {
        if (OpenHelp)
            OpenHelp(FocusedHelpContext());
        // F1 ends here even without an opener. Other keys go on to QDialog, which handles Enter
        // and Escape.
        return;
    }
    QDialog::keyPressEvent(Event);
}
