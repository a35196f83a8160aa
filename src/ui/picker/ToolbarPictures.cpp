// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picker/ToolbarPictures.h"

#include <iterator>

namespace {

// Turns an image index into an icon through one table whose row order is the index. The program's
// own picture is built first and then serves as the fallback for the theme lookup.
struct Picture
{
    // The freedesktop icon name, where the standard names have a fitting one.
    const char *ThemeName;
    const char *File;
};

// The image list, in index order.
constexpr Picture Pictures[] = {
    {"document-open", "load"},   {"document-save", "save"},    {"document-print", "print"},
    {"edit-find", "find"},       {nullptr, "find-next"},       {nullptr, "group-properties"},
    {nullptr, "tag-properties"}, {nullptr, "exchange-groups"}, {nullptr, "exchange-tags"},
    {nullptr, "clear-all"},      {nullptr, "clear-group"},     {nullptr, "clear-tag"},
    {nullptr, "hide-empty"},     {nullptr, "copy-tag"},
};

// Qt for Windows has no SVG module: the build draws the pictures to PNG there.
#ifdef Q_OS_WIN
const QLatin1String PictureSuffix(".png");
#else
const QLatin1String PictureSuffix(".svg");
#endif

} // namespace

QIcon OwnToolbarPicture(int ImageIndex)
{
    if (ImageIndex < 0 || ImageIndex >= static_cast<int>(std::size(Pictures)))
        return {};
    return QIcon(QStringLiteral(":/pictures/") + QLatin1String(Pictures[ImageIndex].File) +
                 PictureSuffix);
}

QIcon ToolbarPicture(int ImageIndex)
{
    const QIcon own = OwnToolbarPicture(ImageIndex);
    // An index outside the table, such as -1 or 14, has given a null icon, so testing that first
    // keeps the table from being read out of bounds. Index 4 has no theme name and ends here with
    // find-next.svg.
    if (own.isNull() || !Pictures[ImageIndex].ThemeName)
        return own;
    return QIcon::fromTheme(QLatin1String(Pictures[ImageIndex].ThemeName), own);
}
