// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PlatformServices.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// The desktop services of the system the program runs on, created together and owned as one.
class NativePlatform
{
public:
    virtual ~NativePlatform() = default;

    virtual PlatformServices Services() = 0;
    // Where Qt does not tell the program that the desktop session ends (Windows, without a
    // window shown), StoreRun runs when it does; elsewhere Qt's commitDataRequest tells it.
    virtual void WhenSessionEnds(std::function<void()> StoreRun) { Q_UNUSED(StoreRun) }
};

// How the program shows its windows in this session, decided before Qt starts.
struct DisplayChoice
{
    // The Qt platform plugins to try, in order (QT_QPA_PLATFORM); empty leaves Qt's own choice.
    QByteArray QtPlatform;
    // What the user must know once (the program runs with less than it could), or empty.
    QString Notice;
    // Why the program cannot run in this session; empty when it can.
    QString Error;
};

DisplayChoice ChooseDisplay();

// Builds the platform of the running session; nothing, with Error set, when the program cannot
// work on this display. Notice gains what the user must know once about the session.
std::unique_ptr<NativePlatform> CreatePlatform(const QString &ProgramPath, QString &Error,
                                               QString &Notice);
