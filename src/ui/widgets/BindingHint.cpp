// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/BindingHint.h"

#include "platform/HotKeys.h"
#include "ui/widgets/THotKeyEdit.h"

#include <QFontDatabase>

// Keeps a label in step with the field's text, the attached hot keys and the trigger. A change to
// one of them runs Refresh, which prefers the compositor's lines, falls back to the assignment,
// and hides the label when both are empty.
BindingHint::BindingHint(const THotKeyEdit &field, QWidget *Parent) : QLabel(Parent), Field(field)
{
    setObjectName(QStringLiteral("lblBinding"));
    setWordWrap(true);
    // Selectable, so the lines can be copied into the configuration.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Plain text shows characters such as < in the lines literally instead of reading them as
    // markup.
    setTextFormat(Qt::PlainText);
    hide();
    connect(&Field, &QLineEdit::textChanged, this, &BindingHint::Refresh);
}

void BindingHint::Attach(const HotKeys &watch)
{
    // Only the address is kept, so the object must live as long as Refresh can run.
    Watch = &watch;
    Refresh();
}

void BindingHint::SetTrigger(const QString &trigger, bool withShift)
{
    Trigger = trigger;
    WithShift = withShift;
    Refresh();
}

void BindingHint::Refresh()
{
    const QStringList lines = Watch && Field.HotKey() != 0 && !Trigger.isEmpty()
                                  ? Watch->CompositorBindings(Field.HotKey(), Trigger, WithShift)
                                  : QStringList();
    if (!lines.isEmpty()) {
        setText(QStringLiteral("Your compositor takes the hot keys: add this to its "
                               "configuration:\n%1")
                    .arg(lines.join(u'\n')));
        show();
        return;
    }
    // Where a service of the desktop assigns the hot keys, what it has done with this one.
    const QString assignment =
        Watch && Field.HotKey() != 0 ? Watch->Assignment(Field.HotKey()) : QString();
    // The assignment depends on the combination alone, so it can show even while the trigger is
    // still empty.
    if (assignment.isEmpty()) {
        hide();
        clear();
        return;
    }
    setText(assignment);
    show();
}
