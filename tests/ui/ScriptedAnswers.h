// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>

// Stands in for the user at the program's boxes while it lives: answers each confirmation from
// a list (Yes when the list has run out) and records every question, message and error shown.
class ScriptedAnswers
{
public:
    explicit ScriptedAnswers(QList<bool> Answers = {});
    ~ScriptedAnswers();
    ScriptedAnswers(const ScriptedAnswers &) = delete;
    ScriptedAnswers &operator=(const ScriptedAnswers &) = delete;

    QList<bool> Answers;
    QStringList Questions;
    QStringList Messages;
    QStringList Errors;
};
