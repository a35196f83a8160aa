// SPDX-License-Identifier: GPL-3.0-or-later
// Times the print command's two outputs on a fully populated library: the listing printed
// through the printer output (into a PDF file, as a PDF printer would take it) and written as a
// text file, and prints the medians. Run with QT_QPA_PLATFORM=offscreen where there is no display.
#include "MedianTimer.h"
#include "SampleLibrary.h"
#include "core/ListingFile.h"
#include "core/ListingLines.h"
#include "core/TTags.h"
#include "ui/commands/ListingPrinter.h"

#include <QDir>
#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int rounds = BenchRounds(argc, argv, 5);
    QTemporaryDir folder;
    TTags library;
    FillSampleLibrary(library);
    ListingLines lines;
    library.Print(lines);

    int pageLines = 0;
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("listing.pdf"));
    const double printed = MedianMilliseconds(rounds, [&] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPageSize(QPageSize(QPageSize::A4));
        ListingPrinter output(std::move(printer));
        output.Open();
        library.Print(output);
        output.Close();
        pageLines = output.LinesPerPage();
    });
    const QString text = QDir(folder.path()).filePath(QStringLiteral("listing.txt"));
    const double written = MedianMilliseconds(rounds, [&] {
        ListingFile output(text);
        output.Open();
        library.Print(output);
        output.Close();
    });

    const qsizetype count = lines.Lines.size();
    std::printf("full library: %lld listing lines, %d lines a page, %lld pages\n",
                static_cast<long long>(count), pageLines,
                static_cast<long long>((count + pageLines - 1) / std::max(pageLines, 1)));
    std::printf("printer output (PDF) median %9.1f ms, %lld bytes\n", printed,
                static_cast<long long>(QFileInfo(pdf).size()));
    std::printf("text file output     median %9.1f ms, %lld bytes\n", written,
                static_cast<long long>(QFileInfo(text).size()));
    return 0;
}
