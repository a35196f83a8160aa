#pragma once

#include <QString>

// The per-user start-up entry "Velmora Quilltag": on Linux an XDG autostart desktop file whose
// Exec holds the program's full path, quoted so that no character of the path can change what
// runs.
namespace Autostart {

// The desktop file: autostart/Velmora Quilltag.desktop in the user's config folder.
QString EntryFileName();
// The Exec value that starts ProgramPath and nothing else.
QString ExecValue(const QString &ProgramPath);
// Writes the entry (when Wanted) or removes it; a missing entry to remove is no error. Throws
// FileAccessError naming the file when it cannot be written or removed.
void Apply(bool Wanted, const QString &ProgramPath);

} // namespace Autostart
