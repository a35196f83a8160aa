// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ListingOutput.h"

#include <QList>
#include <QString>
#include <QStringList>

// What reached the printer: one entry per print job, as the print command ran it.
struct PrintJob
{
    bool Opened = false;
    QStringList Lines;
    bool Closed = false;
};

// Stands in for the default printer: records each job, and refuses as a real printer can when
// told to (at the start of the job, or after some lines).
class RecordingPrinter : public ListingOutput
{
public:
    struct Log
    {
        QList<PrintJob> Jobs;
        // The message thrown when the job starts; none when empty.
        QString RefuseJob;
        // The line after which writing fails; none when negative.
        int FailAfterLines = -1;
    };

    explicit RecordingPrinter(Log &printed) : Printed(printed) {}

    void Open() override;
    void WriteLine(const QString &Line) override;
    void Close() override;

private:
    Log &Printed;
};
