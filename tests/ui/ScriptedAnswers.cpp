// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedAnswers.h"

#include "ui/messages/Confirmation.h"
#include "ui/messages/ErrorReport.h"
#include "ui/messages/PlainMessage.h"

// Takes over the program's confirmations, messages and errors, recording each text in this object
// until the destructor removes the handlers.
ScriptedAnswers::ScriptedAnswers(QList<bool> answers) : Answers(std::move(answers))
{
    Confirmation::SetAnswerer([this](const QString &Question) {
        Questions << Question;
        // With Answers {false}, the first question gets No and later ones Yes.
        return Answers.isEmpty() ? true : Answers.takeFirst();
    });
    PlainMessage::SetShower([this](const QString &Message) { Messages << Message; });
    ErrorReport::SetShower([this](const QString &Message) { Errors << Message; });
}

ScriptedAnswers::~ScriptedAnswers()
{
    // The handlers hold this, so they must go before it does.
    Confirmation::SetAnswerer({});
    PlainMessage::SetShower({});
    ErrorReport::SetShower({});
}
