// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the store's INI reader. Whatever it accepts must be written and read
// back to the very same values.
#include "core/IniText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray input(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));
    const std::optional<IniValues> values = ParseIniText(input);
    if (!values)
        return 0;
    const std::optional<IniValues> again = ParseIniText(FormatIniText(*values));
    if (!again || *again != *values)
        std::abort();
    return 0;
}
