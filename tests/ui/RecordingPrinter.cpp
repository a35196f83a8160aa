// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingPrinter.h"

#include "core/QuilltagError.h"

// Adds one job to the shared log; a refusal throws first and leaves no entry.
void RecordingPrinter::Open()
{
    if (!Printed.RefuseJob.isEmpty())
        throw QuilltagError(Printed.RefuseJob);
    Printed.Jobs.append(PrintJob{true, {}, false});
}

void RecordingPrinter::WriteLine(const QString &Line)
{
    PrintJob &job = Printed.Jobs.last();
    // With FailAfterLines at 2, two lines are kept and the third throws; -1 never equals a size.
    if (job.Lines.size() == Printed.FailAfterLines)
        throw QuilltagError(QStringLiteral("The printer ran out of paper."));
    job.Lines.append(Line);
}

void RecordingPrinter::Close()
{
    Printed.Jobs.last().Closed = true;
}
