#pragma once

#include "PlatformServices.h"

#include <QString>

#include <memory>

// The desktop services of the system the program runs on, created together and owned as one.
class NativePlatform
{
public:
    virtual ~NativePlatform() = default;

    virtual PlatformServices Services() = 0;
};

// Builds the platform of the running system; nothing, with Error set, when the program cannot
// work on this display (a Wayland session without XWayland, for instance).
std::unique_ptr<NativePlatform> CreatePlatform(QString &Error);
