// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ListingOutput.h"
#include "core/QuilltagError.h"

#include <QFont>
#include <QPainter>

#include <memory>

class QPrinter;

// A listing printed on the default printer, without a printer or page dialog: one listing line
// per printed line in "Courier" 10 pt bold, a new page when a page is full. Opening starts the
// print job and closing ends it. A missing default printer or a printer that refuses the job
// throws QuilltagError with a message for the user.
class ListingPrinter : public ListingOutput
{
public:
    ListingPrinter();
    // Prints on Printer as it is set up (a PDF file, say) instead of the default printer.
    explicit ListingPrinter(std::unique_ptr<QPrinter> Printer);
    ~ListingPrinter() override;

    void Open() override;
    void WriteLine(const QString &Line) override;
    void Close() override;

    // The font of the listing: "Courier" 10 pt bold, or the system's fixed-pitch font at that
    // size and weight where no Courier is installed.
    static QFont PrinterFont();
    // How many listing lines fit on a page; known once the output is open.
    int LinesPerPage() const { return PageLines; }

private:
    // The error of a printer that refuses: "The printer "NAME" " and What.
    QuilltagError Refusal(const QString &What) const;

    std::unique_ptr<QPrinter> Printer;
    QPainter Painter;
    qreal LineHeight = 0;
    qreal Ascent = 0;
    int PageLines = 0;
    int LineOnPage = 0;
};
