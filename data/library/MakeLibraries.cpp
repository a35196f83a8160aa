// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the tag libraries that ship with Quilltag from their readable sources: the default
// library beside the program's data, the others in its folder "libraries". Run it through the
// target libraries after changing a library, and commit the files it writes.
#include "Libraries.h"

#include "core/QuilltagError.h"
#include "core/TTags.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

struct ShippedLibrary
{
    const char *FileName; // relative to the data folder
    void (*Build)(TTags &);
};

constexpr ShippedLibrary Shipped[] = {
    {"Quilltag default.tag", BuildDefaultLibrary},
    {"libraries/Markdown.tag", BuildMarkdownLibrary},
    {"libraries/LaTeX.tag", BuildLatexLibrary},
    {"libraries/BBCode.tag", BuildBbcodeLibrary},
    {"libraries/AsciiDoc.tag", BuildAsciidocLibrary},
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("Usage: make_libraries FOLDER\n"
                   "Writes the default tag library of Quilltag into FOLDER and the other\n"
                   "libraries it ships into FOLDER/libraries.\n",
                   stderr);
        return 64;
    }
    const QDir folder(arguments.at(1));
    if (!folder.mkpath(QStringLiteral("libraries"))) {
        std::fprintf(stderr, "make_libraries: cannot make the folder \"%s\"\n",
                     qPrintable(folder.filePath(QStringLiteral("libraries"))));
        return 3;
    }
    for (const ShippedLibrary &shipped : Shipped) {
        TTags library;
        shipped.Build(library);
        try {
            library.SaveToFile(folder.filePath(QString::fromLatin1(shipped.FileName)));
        } catch (const QuilltagError &error) {
            std::fprintf(stderr, "make_libraries: %s\n", qPrintable(error.Message));
            return 3;
        }
    }
    return 0;
}
