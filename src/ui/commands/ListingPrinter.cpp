// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/ListingPrinter.h"

#include "core/QuilltagError.h"
#include "ui/UiLog.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

// Puts listing lines on paper through one QPainter that stays active for the whole print job. Open
// has to come first: it settles the printer, begins the job and measures the font, and WriteLine
// places lines and turns pages by those measures. Close ends the job and turns a failure into an
// error, while the destructor ends a leftover job without reporting.
ListingPrinter::ListingPrinter() = default;

ListingPrinter::ListingPrinter(std::unique_ptr<QPrinter> printer) : Printer(std::move(printer)) {}

ListingPrinter::~ListingPrinter()
{
    // A job left open by an error that skipped Close is still ended.
    if (Painter.isActive())
        Painter.end();
}

QFont ListingPrinter::PrinterFont()
{
    QFont font(QStringLiteral("Courier"), 10, QFont::Bold);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    // QFontInfo describes the font that was really matched, not the one asked for, so a
    // proportional substitute for Courier is caught here.
    if (QFontInfo(font).fixedPitch())
        return font;
    // The listing's columns need a fixed pitch more than they need Courier's face.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(10);
    fixed.setBold(true);
    return fixed;
}

void ListingPrinter::Open()
{
    // A printer given to the constructor, or kept from an earlier Open, is used again without
    // looking up the default.
    if (!Printer) {
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (defaultPrinter.isNull()) {
            throw QuilltagError(QStringLiteral(
                "There is no default printer.\rSet one up in the system's printer settings, "
                "or print to a file."));
        }
        Printer = std::make_unique<QPrinter>(defaultPrinter, QPrinter::HighResolution);
    }
    Printer->setDocName(QStringLiteral("Quilltag tags"));
    Printer->setCreator(QStringLiteral("Quilltag"));
    if (!Painter.begin(Printer.get()))
        throw Refusal(QStringLiteral("cannot start the print job"));
    const QFont font = PrinterFont();
    Painter.setFont(font);
    // Measured against the printer, not the screen, so the heights are in the units the painter
    // draws in.
    const QFontMetricsF metrics(font, Printer.get());
    // Only whole lines count: a height of 1000 with a spacing of 30 gives 33 lines. The minimum of
    // 1 keeps the page check in WriteLine working when a single line is taller than the page.
    LineHeight = metrics.lineSpacing();
    Ascent = metrics.ascent();
    // The painter's coordinates cover the page's printable area.
    PageLines = std::max(1, int(std::floor(Printer->height() / LineHeight)));
    LineOnPage = 0;
    qCInfo(lcUi, "printing on \"%s\" in %s, %d lines a page", qPrintable(Printer->printerName()),
           qPrintable(QFontInfo(font).family()), PageLines);
}

void ListingPrinter::WriteLine(const QString &Line)
{
    // Tested before drawing, so a listing that exactly fills a page is not followed by a blank
    // one.
    if (LineOnPage == PageLines) {
        if (!Printer->newPage())
            throw Refusal(QStringLiteral("stopped the print job"));
        LineOnPage = 0;
    }
    Painter.drawText(QPointF(0, LineOnPage * LineHeight + Ascent), Line);
    ++LineOnPage;
}

void ListingPrinter::Close()
{
    // Closing twice, or after an Open that failed, does nothing.
    if (!Painter.isActive())
        return;
    if (!Painter.end() || Printer->printerState() == QPrinter::Error)
        throw Refusal(QStringLiteral("did not finish the print job"));
}

QuilltagError ListingPrinter::Refusal(const QString &What) const
{
    // The command's error report logs it.
    return QuilltagError(
        QStringLiteral("The printer \"%1\" %2.").arg(Printer->printerName(), What));
}
