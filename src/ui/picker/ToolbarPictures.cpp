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
    {"document-open", "load.svg"},   {"document-save", "save.svg"},
    {"document-print", "print.svg"}, {"edit-find", "find.svg"},
    {nullptr, "find-next.svg"},      {nullptr, "group-properties.svg"},
    {nullptr, "tag-properties.svg"}, {nullptr, "exchange-groups.svg"},
    {nullptr, "exchange-tags.svg"},  {nullptr, "clear-all.svg"},
    {nullptr, "clear-group.svg"},    {nullptr, "clear-tag.svg"},
    {nullptr, "hide-empty.svg"},     {nullptr, "copy-tag.svg"},
};

} // namespace

QIcon OwnToolbarPicture(int ImageIndex)
{
    if (ImageIndex < 0 || ImageIndex >= static_cast<int>(std::size(Pictures)))
        return {};
    return QIcon(QStringLiteral(":/pictures/") + QLatin1String(Pictures[ImageIndex].File));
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
