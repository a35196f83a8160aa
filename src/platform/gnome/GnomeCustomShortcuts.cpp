// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/GnomeCustomShortcuts.h"

#include "platform/PlatformLog.h"
#include "platform/gnome/GtkAccelerator.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QSet>

#include <gio/gio.h>

namespace {

// Stores the program's hot keys as custom shortcuts in GNOME's settings. Each shortcut is an entry
// of three strings at its own path, and a list under the media keys names the paths in use. A path
// prefix tells the program's entries from the user's, which Write leaves alone. Write sets the
// entries, then the list, then resets the dropped entries; Written reads the listed ones back, and
// Clashes looks for other holders of a binding.
constexpr char MediaKeysSchema[] = "org.gnome.settings-daemon.plugins.media-keys";
constexpr char CustomSchema[] = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr char ListKey[] = "custom-keybindings";
// WriteEntry pairs these with its values by index, so both orders must stay the same.
constexpr const char *EntryKeys[] = {"name", "command", "binding"};

// The schemas whose keys hold GNOME's own shortcuts; the media keys' list of custom shortcuts is
// not one of them.
constexpr const char *ShortcutSchemas[] = {
    "org.gnome.desktop.wm.keybindings",
    "org.gnome.shell.keybindings",
    "org.gnome.mutter.keybindings",
    "org.gnome.mutter.wayland.keybindings",
    MediaKeysSchema,
};

QString BasePath()
{
    return QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/");
}

QString OwnPrefix()
{
    return BasePath() + QStringLiteral("quilltag-");
}

QString OwnPath(const QString &Id)
{
    return OwnPrefix() + Id + u'/';
}

bool ValidId(const QString &Id)
{
    // The Id becomes one component of a settings path, so an empty Id or one with a slash must
    // fail here.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9-]+$"));
    return plain.match(Id).hasMatch();
}

// The Id of one of the program's paths; empty for any other path.
QString OwnId(const QString &Path)
{
    if (!Path.startsWith(OwnPrefix()) || !Path.endsWith(u'/'))
        return QString();
    // The extra 1 drops the closing slash: the prefix followed by "f9/" gives "f9". The prefix
    // ends in a hyphen, so a path that passed both tests is longer than it and the length cannot
    // go negative.
    const QString id = Path.mid(OwnPrefix().size(), Path.size() - OwnPrefix().size() - 1);
    return ValidId(id) ? id : QString();
}

// GSettings refuses, with a critical, a path that does not start and end with a slash or has an
// empty component; the list is the user's to edit, so its paths are checked first.
bool ValidPath(const QString &Path)
{
    return Path.startsWith(u'/') && Path.endsWith(u'/') && !Path.contains(QStringLiteral("//"));
}

// Looking a schema up first, because g_settings_new on one that is not installed ends the process.
GSettingsSchema *LookupSchema(const char *Id)
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    // TRUE searches the parent sources as well. The caller owns the returned reference, hence the
    // g_autoptr at each call.
    return source ? g_settings_schema_source_lookup(source, Id, TRUE) : nullptr;
}

QString StringOf(GSettings *Settings, const char *Key)
{
    g_autofree gchar *value = g_settings_get_string(Settings, Key);
    return QString::fromUtf8(value);
}

QStringList StringsOf(GSettings *Settings, const char *Key)
{
    g_auto(GStrv) values = g_settings_get_strv(Settings, Key);
    QStringList list;
    for (gchar **value = values; value && *value; ++value)
        list << QString::fromUtf8(*value);
    return list;
}

bool SetStrings(GSettings *Settings, const char *Key, const QStringList &Values)
{
    QList<QByteArray> bytes;
    for (const QString &value : Values)
        bytes << value.toUtf8();
    // These pointers borrow from the byte arrays above, which must be complete before the first
    // pointer is taken and must outlive the call. GSettings finds the end of the array by the
    // closing null.
    QList<const gchar *> pointers;
    for (const QByteArray &value : bytes)
        pointers << value.constData();
    pointers << nullptr;
    return g_settings_set_strv(Settings, Key, pointers.constData());
}

// The entry schema has no path of its own, so one must be given. The caller owns the returned
// object.
GSettings *EntrySettings(GSettingsSchema *Schema, const QString &Path)
{
    const QByteArray path = Path.toUtf8();
    return g_settings_new_full(Schema, nullptr, path.constData());
}

// Writes the keys of one entry that differ from the wanted ones.
bool WriteEntry(GSettingsSchema *Schema, const GnomeShortcut &Shortcut)
{
    g_autoptr(GSettings) settings = EntrySettings(Schema, OwnPath(Shortcut.Id));
    const QString values[] = {Shortcut.Name, Shortcut.Command, Shortcut.Binding};
    for (int i = 0; i < 3; ++i) {
        // Repeating a Write with the same shortcuts therefore sets none of the entries' keys
        // again.
        if (StringOf(settings, EntryKeys[i]) == values[i])
            continue;
        const QByteArray value = values[i].toUtf8();
        if (!g_settings_set_string(settings, EntryKeys[i], value.constData())) {
            qCWarning(lcPlatform) << "GNOME's settings refused the key" << EntryKeys[i]
                                  << "of the custom shortcut" << OwnPath(Shortcut.Id);
            return false;
        }
    }
    return true;
}

} // namespace

bool GnomeCustomShortcuts::Available(QString &Why)
{
    g_autoptr(GSettingsSchema) mediaKeys = LookupSchema(MediaKeysSchema);
    // The key is checked too, because reading one that the schema lacks is a fatal error in
    // GSettings.
    if (!mediaKeys || !g_settings_schema_has_key(mediaKeys, ListKey)) {
        Why = QStringLiteral("The GSettings schema %1 of gnome-settings-daemon with its key %2 is "
                             "not installed.")
                  .arg(QString::fromLatin1(MediaKeysSchema), QString::fromLatin1(ListKey));
        return false;
    }
    g_autoptr(GSettingsSchema) custom = LookupSchema(CustomSchema);
    if (!custom) {
        Why = QStringLiteral("The GSettings schema %1 of gnome-settings-daemon is not installed.")
                  .arg(QString::fromLatin1(CustomSchema));
        return false;
    }
    Why.clear();
    return true;
}

QList<GnomeShortcut> GnomeCustomShortcuts::Written() const
{
    QString why;
    if (!Available(why))
        return {};
    g_autoptr(GSettingsSchema) mediaKeys = LookupSchema(MediaKeysSchema);
    g_autoptr(GSettingsSchema) custom = LookupSchema(CustomSchema);
    g_autoptr(GSettings) settings = g_settings_new_full(mediaKeys, nullptr, nullptr);
    QList<GnomeShortcut> written;
    QSet<QString> seen;
    for (const QString &path : StringsOf(settings, ListKey)) {
        const QString id = OwnId(path);
        // A path that yields an Id is well formed, so it needs no ValidPath check. One listed
        // twice is returned once.
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        g_autoptr(GSettings) entry = EntrySettings(custom, path);
        written << GnomeShortcut{id, StringOf(entry, "name"), StringOf(entry, "command"),
                                 StringOf(entry, "binding")};
    }
    return written;
}

bool GnomeCustomShortcuts::Write(const QList<GnomeShortcut> &Wanted)
{
    // All Ids are checked before any setting is touched, so a bad or repeated one refuses the
    // whole request.
    QSet<QString> wantedPaths;
    for (const GnomeShortcut &shortcut : Wanted) {
        if (!ValidId(shortcut.Id) || wantedPaths.contains(OwnPath(shortcut.Id))) {
            qCWarning(lcPlatform) << "Refused a GNOME custom shortcut with the id" << shortcut.Id;
            return false;
        }
        wantedPaths.insert(OwnPath(shortcut.Id));
    }
    QString why;
    if (!Available(why)) {
        qCWarning(lcPlatform).noquote() << "No GNOME custom shortcuts:" << why;
        return false;
    }
    g_autoptr(GSettingsSchema) mediaKeys = LookupSchema(MediaKeysSchema);
    g_autoptr(GSettingsSchema) custom = LookupSchema(CustomSchema);
    g_autoptr(GSettings) settings = g_settings_new_full(mediaKeys, nullptr, nullptr);

    const QStringList before = StringsOf(settings, ListKey);
    // Foreign paths keep their order, and new ones go to the end. With a list of user, a, b, a and
    // with a and c wanted, after becomes user, a, c and removed holds b.
    QStringList after;
    QStringList removed;
    QSet<QString> listed;
    for (const QString &path : before) {
        // The prefix alone decides here, so a malformed path that carries it is dropped from the
        // list as well.
        if (!path.startsWith(OwnPrefix())) {
            after << path;
        } else if (!wantedPaths.contains(path)) {
            removed << path;
        } else if (!listed.contains(path)) {
            after << path;
            listed.insert(path);
        }
    }
    for (const GnomeShortcut &shortcut : Wanted) {
        if (!listed.contains(OwnPath(shortcut.Id)))
            after << OwnPath(shortcut.Id);
    }

    // The entries' keys before the list, so the daemon never binds an entry that is half written.
    bool written = true;
    // After one refusal the remaining entries are skipped, and neither the list nor the dropped
    // entries are touched.
    for (const GnomeShortcut &shortcut : Wanted)
        written = written && WriteEntry(custom, shortcut);
    if (written && after != before && !SetStrings(settings, ListKey, after)) {
        qCWarning(lcPlatform) << "GNOME's settings refused the list of custom shortcuts";
        written = false;
    }
    if (written) {
        removed.removeDuplicates();
        // Dropped entries are reset only once the list has stopped naming them, so no listed
        // shortcut loses its keys.
        for (const QString &path : std::as_const(removed)) {
            if (!ValidPath(path))
                continue;
            g_autoptr(GSettings) entry = EntrySettings(custom, path);
            for (const char *key : EntryKeys)
                g_settings_reset(entry, key);
        }
    }
    // GSettings writes asynchronously; this blocks until the pending writes are done, including
    // those made before a failure.
    g_settings_sync();
    return written;
}

QStringList GnomeCustomShortcuts::Clashes(const QString &Binding) const
{
    QStringList clashes;
    for (const char *schemaId : ShortcutSchemas) {
        g_autoptr(GSettingsSchema) schema = LookupSchema(schemaId);
        // A schema without a fixed path cannot be opened with a null one, so it is passed over
        // like a missing schema.
        if (!schema || !g_settings_schema_get_path(schema))
            continue;
        g_autoptr(GSettings) settings = g_settings_new_full(schema, nullptr, nullptr);
        g_auto(GStrv) keys = g_settings_schema_list_keys(schema);
        for (gchar **key = keys; key && *key; ++key) {
            if (g_strcmp0(*key, ListKey) == 0)
                continue;
            g_autoptr(GSettingsSchemaKey) schemaKey = g_settings_schema_get_key(schema, *key);
            const GVariantType *type = g_settings_schema_key_get_value_type(schemaKey);
            // A shortcut key holds one accelerator or an array of them. A key of another type
            // leaves this empty and so cannot clash.
            QStringList values;
            if (g_variant_type_equal(type, G_VARIANT_TYPE_STRING))
                values << StringOf(settings, *key);
            else if (g_variant_type_equal(type, G_VARIANT_TYPE_STRING_ARRAY))
                values = StringsOf(settings, *key);
            for (const QString &value : std::as_const(values)) {
                if (!SameAccelerator(value, Binding))
                    continue;
                const gchar *summary = g_settings_schema_key_get_summary(schemaKey);
                clashes << ((summary && *summary) ? QString::fromUtf8(summary).simplified()
                                                  : QString::fromUtf8(*key));
                // One match is enough: a key with several equal accelerators is reported once.
                break;
            }
        }
    }

    QString why;
    // Without the custom shortcuts' schemas, the clashes found so far still count.
    if (!Available(why))
        return clashes;
    g_autoptr(GSettingsSchema) mediaKeys = LookupSchema(MediaKeysSchema);
    g_autoptr(GSettingsSchema) custom = LookupSchema(CustomSchema);
    g_autoptr(GSettings) settings = g_settings_new_full(mediaKeys, nullptr, nullptr);
    for (const QString &path : StringsOf(settings, ListKey)) {
        // The program's own entries are left out, or a binding it has already written would clash
        // with itself.
        if (path.startsWith(OwnPrefix()) || !ValidPath(path))
            continue;
        g_autoptr(GSettings) entry = EntrySettings(custom, path);
        if (!SameAccelerator(StringOf(entry, "binding"), Binding))
            continue;
        // The label falls back from the name to the command and then to the path, so it is not
        // blank.
        QString name = StringOf(entry, "name");
        if (name.isEmpty())
            name = StringOf(entry, "command");
        clashes << (name.isEmpty() ? path : name);
    }
    // Keys from different schemas can share a summary, which is then listed once.
    clashes.removeDuplicates();
    return clashes;
}
