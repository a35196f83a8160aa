// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"

#include "core/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>

namespace {

const QString ProgramKey;
const QString OptionsKey = QStringLiteral("Options");
const QString WindowKey = QStringLiteral("Window");
const QString FindKey = QStringLiteral("Find");
const QString TagsKey = QStringLiteral("Tags");
// Written by hand by the user; the program only reads it.
const QString ApplicationKeysKey = QStringLiteral("Application Keys");

// Each option with its key and value name, so reading and writing cannot drift apart.
struct BoolOption
{
    // A pointer to member fits any Settings object, so one entry serves the loaded values, the
    // defaults and the values being saved.
    bool Settings::*Field;
    // A reference, not a copy: the string it is bound to must live as long as the table.
    const QString &Key;
    QString Name;
};

// Same shape as BoolOption but a type of its own, because Read and Write choose the store's
// conversion by the entry's type.
struct IntOption
{
    int Settings::*Field;
    const QString &Key;
    QString Name;
};

// A new option needs its field in Settings and one entry here; LoadSettings and SaveSettings both
// loop over the table. The names are the file format: after renaming one, the value stored under
// the old name is no longer found and the default applies.
const BoolOption BoolOptions[] = {
    {&Settings::ShowEmptyItems, OptionsKey, QStringLiteral("Show Empty Items")},
    {&Settings::AutoRun, OptionsKey, QStringLiteral("Auto Run")},
    {&Settings::ShowHint, OptionsKey, QStringLiteral("Show Hint")},
    {&Settings::ShowPreview, OptionsKey, QStringLiteral("Show Preview")},
    {&Settings::HotKeysEnabled, OptionsKey, QStringLiteral("Hot Keys")},
    {&Settings::CursorInsideEmptyTag, OptionsKey, QStringLiteral("Cursor Inside Empty Tag")},
    {&Settings::UnwrapWrapped, OptionsKey, QStringLiteral("Unwrap Wrapped Selection")},
    {&Settings::DesktopShortcutsAllowed, OptionsKey, QStringLiteral("Write Desktop Shortcuts")},
};

const IntOption OptionIntegers[] = {
    {&Settings::TagLabels, OptionsKey, QStringLiteral("Tag Labels")},
    {&Settings::TagCase, OptionsKey, QStringLiteral("Tag Case")},
};

// The -1 of a field that was never set is saved and read back like any other number, so it keeps
// its meaning across runs.
const IntOption WindowIntegers[] = {
    {&Settings::WindowLeft, WindowKey, QStringLiteral("Left")},
    {&Settings::WindowTop, WindowKey, QStringLiteral("Top")},
    {&Settings::WindowWidth, WindowKey, QStringLiteral("Width")},
    {&Settings::WindowHeight, WindowKey, QStringLiteral("Height")},
    {&Settings::TagSplit, WindowKey, QStringLiteral("Tag Split")},
    {&Settings::HintSplit, WindowKey, QStringLiteral("Hint Split")},
    {&Settings::PreviewSplit, WindowKey, QStringLiteral("Preview Split")},
};

const BoolOption FindOptions[] = {
    {&Settings::FindInName, FindKey, QStringLiteral("Name")},
    {&Settings::FindInHint, FindKey, QStringLiteral("Hint")},
    {&Settings::FindInTag, FindKey, QStringLiteral("Tag")},
    {&Settings::FindInParameters, FindKey, QStringLiteral("Parameters")},
    {&Settings::FindInTextBefore, FindKey, QStringLiteral("Text before")},
    {&Settings::FindInTextAfter, FindKey, QStringLiteral("Text after")},
};

const QString ActivateHotKeyName = QStringLiteral("Activate Hot Key");
const QString SavedName = QStringLiteral("Saved");

// The fallback comes from a new Settings object, not from Values. Loading into an object whose
// ShowHint is false gives true when the store has no such value.
template <typename Option> void Read(Settings &Values, const SettingsStore &Store, const Option &O)
{
    if constexpr (std::is_same_v<Option, BoolOption>)
        Values.*O.Field = Store.ReadBool(O.Key, O.Name, Settings().*O.Field);
    else
        Values.*O.Field = Store.ReadInteger(O.Key, O.Name, Settings().*O.Field);
}

template <typename Option> void Write(const Settings &Values, SettingsStore &Store, const Option &O)
{
    if constexpr (std::is_same_v<Option, BoolOption>)
        Store.WriteBool(O.Key, O.Name, Values.*O.Field);
    else
        Store.WriteInteger(O.Key, O.Name, Values.*O.Field);
}

} // namespace

// Close runs even when no option differs, since loading writes the identification values; a first
// run therefore creates the file. When Close throws, Values is already filled but the notice does
// not reach the caller.
QString LoadSettings(Settings &Values, const QString &ProgramPath)
{
    SettingsStore store;
    LoadSettings(Values, store, ProgramPath);
    store.Close();
    return store.Notice();
}

void LoadSettings(Settings &Values, SettingsStore &Store, const QString &ProgramPath)
{
    // These writes mark the store as changed, so a caller that passes its own Store must close it
    // for them to reach the disk.
    Store.WriteString(ProgramKey, QStringLiteral("@Name"), QStringLiteral("Quilltag"));
    Store.WriteString(ProgramKey, QStringLiteral("@Path"), QDir::toNativeSeparators(ProgramPath));
    Store.WriteString(ProgramKey, QStringLiteral("@Version"), QStringLiteral("1.1"));

    const Settings defaults;
    Values.LibrarySaved = Store.ReadBool(TagsKey, SavedName, defaults.LibrarySaved);
    // Only the low 16 bits count: a stored 65659 (0x1007B) becomes 0x7B, and -1 becomes 0xFFFF.
    Values.ActivateHotKey = static_cast<TShortCut>(
        Store.ReadInteger(OptionsKey, ActivateHotKeyName, defaults.ActivateHotKey) & 0xFFFF);
    for (const BoolOption &option : BoolOptions)
        Read(Values, Store, option);
    for (const IntOption &option : OptionIntegers)
        Read(Values, Store, option);
    for (const IntOption &option : WindowIntegers)
        Read(Values, Store, option);
    for (const BoolOption &option : FindOptions)
        Read(Values, Store, option);
    // Without the clear, an entry the user has removed from the store would survive in a Values
    // object that is loaded again.
    Values.ApplicationKeys.clear();
    // ValueNames leaves out paths with a further "/", so a window class containing one is not
    // picked up.
    for (const QString &windowClass : Store.ValueNames(ApplicationKeysKey))
        Values.ApplicationKeys.insert(windowClass,
                                      Store.ReadString(ApplicationKeysKey, windowClass, QString()));
}

void SaveSettings(const Settings &Values)
{
    // Opening reads the whole file first, so what SaveSettings does not write, such as the
    // application keys, is carried over when Close rewrites it.
    SettingsStore store;
    SaveSettings(Values, store);
    store.Close();
}

void SaveSettings(const Settings &Values, SettingsStore &Store)
{
    Store.WriteInteger(OptionsKey, ActivateHotKeyName, Values.ActivateHotKey);
    // Stored as true whatever Values.LibrarySaved holds. Values itself is not changed, so the
    // caller's copy shows it only after the next load.
    Store.WriteBool(TagsKey, SavedName, true);
    for (const BoolOption &option : BoolOptions)
        Write(Values, Store, option);
    for (const IntOption &option : OptionIntegers)
        Write(Values, Store, option);
    for (const IntOption &option : WindowIntegers)
        Write(Values, Store, option);
    for (const BoolOption &option : FindOptions)
        Write(Values, Store, option);
}

QString GetAppFolder()
{
    // Qt needs the application object to exist before it can tell this folder.
    return QCoreApplication::applicationDirPath() + QDir::separator();
}
