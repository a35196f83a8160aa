// SPDX-License-Identifier: GPL-3.0-or-later
// The program's hot keys as custom shortcuts of GNOME's settings daemon, in GSettings' memory
// backend: the user's own entries stay as they are, and clashes with GNOME's shortcuts show.
#include "platform/gnome/GnomeCustomShortcuts.h"

#include <QRegularExpression>
#include <QTest>

#include <clocale>

#include <gio/gio.h>

namespace {

// Checks GnomeCustomShortcuts from the outside: the tests write through the class, then read the
// list of paths and the entries behind them directly with GSettings. A custom shortcut lives in
// two places, its path in the list and its name, command and binding under that path, and the
// helpers below handle each separately. initTestCase() must select the memory backend before any
// of them runs, and init() puts back a single user entry before each test and data row.
constexpr char MediaKeys[] = "org.gnome.settings-daemon.plugins.media-keys";
// A relocatable schema: it has no path of its own, so each use must supply one through
// g_settings_new_with_path().
constexpr char Custom[] = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";

QString Base()
{
    return QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/");
}

// UserPath(0) ends in "custom-keybindings/custom0/"; GSettings requires a path to begin and end
// with a slash.
QString UserPath(int Number)
{
    return Base() + QStringLiteral("custom%1/").arg(Number);
}

// The "quilltag-" prefix is what sets the program's entries apart from the user's: OwnPath("a")
// ends in "quilltag-a/".
QString OwnPath(const QString &Id)
{
    return Base() + QStringLiteral("quilltag-") + Id + u'/';
}

// The caller owns the returned object and holds it in a g_autoptr. GLib aborts the process if the
// schema is not installed, so initTestCase() asks Available() first.
GSettings *ListSettings()
{
    return g_settings_new(MediaKeys);
}

GSettings *EntrySettings(const QString &Path)
{
    return g_settings_new_with_path(Custom, Path.toUtf8().constData());
}

QStringList List()
{
    g_autoptr(GSettings) settings = ListSettings();
    // The array is a newly allocated copy that ends in a null pointer; g_auto(GStrv) frees it with
    // its strings.
    g_auto(GStrv) paths = g_settings_get_strv(settings, "custom-keybindings");
    QStringList list;
    for (gchar **path = paths; *path; ++path)
        list << QString::fromUtf8(*path);
    return list;
}

void SetList(const QStringList &Paths)
{
    // GSettings takes plain char pointers, so the UTF-8 copies must outlive the call. They are
    // kept in this list while the second list only points into them.
    QList<QByteArray> bytes;
    for (const QString &path : Paths)
        bytes << path.toUtf8();
    QList<const gchar *> pointers;
    for (const QByteArray &path : std::as_const(bytes))
        pointers << path.constData();
    // g_settings_set_strv() finds the end of the array by this null pointer.
    pointers << nullptr;
    g_autoptr(GSettings) settings = ListSettings();
    g_settings_set_strv(settings, "custom-keybindings", pointers.constData());
}

// The entry at a path as the settings hold it, Id left empty.
GnomeShortcut Entry(const QString &Path)
{
    g_autoptr(GSettings) settings = EntrySettings(Path);
    // GLib hands over a new string on each read; it is copied into the QString before g_autofree
    // releases it.
    const auto text = [&](const char *Key) {
        g_autofree gchar *value = g_settings_get_string(settings, Key);
        return QString::fromUtf8(value);
    };
    return {QString(), text("name"), text("command"), text("binding")};
}

// Whether any key of the entry at a path has a value of its own.
bool EntryIsSet(const QString &Path)
{
    g_autoptr(GSettings) settings = EntrySettings(Path);
    for (const char *key : {"name", "command", "binding"}) {
        // Unlike g_settings_get_string(), which falls back to the schema's default, this returns
        // null for a key nobody has set. That tells a reset entry from one that holds default
        // values.
        g_autoptr(GVariant) value = g_settings_get_user_value(settings, key);
        if (value)
            return true;
    }
    return false;
}

// Shortcut.Id is not stored, as only the path identifies an entry.
void SetEntry(const QString &Path, const GnomeShortcut &Shortcut)
{
    g_autoptr(GSettings) settings = EntrySettings(Path);
    g_settings_set_string(settings, "name", Shortcut.Name.toUtf8().constData());
    g_settings_set_string(settings, "command", Shortcut.Command.toUtf8().constData());
    g_settings_set_string(settings, "binding", Shortcut.Binding.toUtf8().constData());
}

void ResetEntry(const QString &Path)
{
    g_autoptr(GSettings) settings = EntrySettings(Path);
    for (const char *key : {"name", "command", "binding"})
        g_settings_reset(settings, key);
}

// The user's own shortcut, listed first.
const GnomeShortcut UserShortcut{QString(), QStringLiteral("Open notes"), QStringLiteral("gnote"),
                                 QStringLiteral("<Control><Alt>n")};

// Ours("a", ...) has the name "Quilltag: a" and the command "quilltag --trigger tag 0 a".
GnomeShortcut Ours(const QString &Id, const QString &Binding)
{
    return {Id, QStringLiteral("Quilltag: ") + Id, QStringLiteral("quilltag --trigger tag 0 ") + Id,
            Binding};
}

} // namespace

class tst_GnomeCustomShortcuts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void writingAppendsAfterTheUsersEntry();
    void rewritingChangesAndRemovesOnlyOurs();
    void removeAllLeavesTheUsersEntries();
    void refusedIds_data();
    void refusedIds();
    void clashes_data();
    void clashes();
};

void tst_GnomeCustomShortcuts::initTestCase()
{
    // Before the first use of GSettings, so nothing reaches the user's own dconf database.
    qputenv("GSETTINGS_BACKEND", "memory");
    // The summaries of GNOME's keys are compared in English.
    std::setlocale(LC_MESSAGES, "C");
    QString why;
    // A skip in initTestCase() skips all the tests, so a machine without GNOME's schemas does not
    // report failures.
    if (!GnomeCustomShortcuts::Available(why))
        QSKIP(qPrintable(why));
    g_autoptr(GSettings) settings = ListSettings();
    g_autoptr(GSettingsBackend) backend = nullptr;
    // Reading the property adds a reference, which g_autoptr drops. A failed comparison here keeps
    // the tests from running, so they cannot write to real settings.
    g_object_get(settings, "backend", &backend, nullptr);
    QCOMPARE(QByteArray(G_OBJECT_TYPE_NAME(backend)), QByteArray("GMemorySettingsBackend"));
}

void tst_GnomeCustomShortcuts::init()
{
    // The entries are reset before the list, because the list is the only record of which paths
    // were in use.
    for (const QString &path : List())
        ResetEntry(path);
    g_autoptr(GSettings) settings = ListSettings();
    g_settings_reset(settings, "custom-keybindings");
    SetEntry(UserPath(0), UserShortcut);
    SetList({UserPath(0)});
}

void tst_GnomeCustomShortcuts::writingAppendsAfterTheUsersEntry()
{
    GnomeCustomShortcuts shortcuts;
    const QList<GnomeShortcut> wanted{
        Ours(QStringLiteral("tag-0-B"), QStringLiteral("<Control><Alt>b")),
        Ours(QStringLiteral("activate"), QStringLiteral("F12"))};
    QVERIFY(shortcuts.Write(wanted));
    QCOMPARE(List(), QStringList({UserPath(0), OwnPath(QStringLiteral("tag-0-B")),
                                  OwnPath(QStringLiteral("activate"))}));
    QCOMPARE(shortcuts.Written(), wanted);
    QCOMPARE(Entry(UserPath(0)), UserShortcut);
    // Entry() leaves Id empty, so the expected value must drop its own before the two can be
    // equal.
    GnomeShortcut written = wanted[1];
    written.Id.clear();
    QCOMPARE(Entry(OwnPath(QStringLiteral("activate"))), written);
}

void tst_GnomeCustomShortcuts::rewritingChangesAndRemovesOnlyOurs()
{
    GnomeCustomShortcuts shortcuts;
    QVERIFY(shortcuts.Write({Ours(QStringLiteral("a"), QStringLiteral("<Control><Alt>a")),
                             Ours(QStringLiteral("b"), QStringLiteral("<Control><Alt>b")),
                             Ours(QStringLiteral("c"), QStringLiteral("<Control><Alt>c"))}));
    // The user adds a shortcut of their own after ours.
    SetEntry(UserPath(1), UserShortcut);
    SetList(List() << UserPath(1));

    // Compared with the first write, a changes its binding, b is missing and c stays the same.
    const QList<GnomeShortcut> wanted{Ours(QStringLiteral("a"), QStringLiteral("<Super>a")),
                                      Ours(QStringLiteral("c"), QStringLiteral("<Control><Alt>c"))};
    QVERIFY(shortcuts.Write(wanted));
    // The list was custom0, a, b, c, custom1. Only b drops out, and the user's later entry keeps
    // its place at the end.
    QCOMPARE(List(), QStringList({UserPath(0), OwnPath(QStringLiteral("a")),
                                  OwnPath(QStringLiteral("c")), UserPath(1)}));
    QCOMPARE(shortcuts.Written(), wanted);
    // Taking b off the list is not enough: its keys must be reset too, or they would linger in the
    // settings.
    QVERIFY(!EntryIsSet(OwnPath(QStringLiteral("b"))));
    QCOMPARE(Entry(UserPath(0)), UserShortcut);
    QCOMPARE(Entry(UserPath(1)), UserShortcut);
}

void tst_GnomeCustomShortcuts::removeAllLeavesTheUsersEntries()
{
    GnomeCustomShortcuts shortcuts;
    QVERIFY(shortcuts.Write({Ours(QStringLiteral("a"), QStringLiteral("<Control><Alt>a")),
                             Ours(QStringLiteral("b"), QStringLiteral("<Control><Alt>b"))}));
    SetEntry(UserPath(1), UserShortcut);
    SetList(List() << UserPath(1));

    QVERIFY(shortcuts.RemoveAll());
    QCOMPARE(List(), QStringList({UserPath(0), UserPath(1)}));
    QVERIFY(shortcuts.Written().isEmpty());
    QVERIFY(!EntryIsSet(OwnPath(QStringLiteral("a"))));
    QVERIFY(!EntryIsSet(OwnPath(QStringLiteral("b"))));
    QCOMPARE(Entry(UserPath(1)), UserShortcut);
}

void tst_GnomeCustomShortcuts::refusedIds_data()
{
    QTest::addColumn<QString>("id");

    // An Id becomes part of a settings path, where a slash would start a further level:
    // "quilltag-tag/0/".
    QTest::newRow("a slash") << "tag/0";
    QTest::newRow("a space") << "tag 0";
    QTest::newRow("empty") << "";
    QTest::newRow("a dot") << "..";
}

void tst_GnomeCustomShortcuts::refusedIds()
{
    QFETCH(QString, id);
    GnomeCustomShortcuts shortcuts;
    const QList<GnomeShortcut> before{Ours(QStringLiteral("a"), QStringLiteral("<Control><Alt>a"))};
    QVERIFY(shortcuts.Write(before));
    const QStringList list = List();

    // Has to be announced before the call that warns; the test also fails if the warning never
    // comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Refused")));
    // The valid b comes before the refused Id, so this shows that one bad Id stops the whole
    // write: b is not stored and the earlier entry survives.
    QVERIFY(!shortcuts.Write({Ours(QStringLiteral("b"), QStringLiteral("<Control><Alt>b")),
                              Ours(id, QStringLiteral("<Control><Alt>c"))}));
    QCOMPARE(List(), list);
    QCOMPARE(shortcuts.Written(), before);
    QVERIFY(!EntryIsSet(OwnPath(QStringLiteral("b"))));
}

void tst_GnomeCustomShortcuts::clashes_data()
{
    QTest::addColumn<QString>("binding");
    QTest::addColumn<QString>("clash");

    // clashes() sets this key as <Super><Alt>7, so the order of the modifiers must not matter. The
    // expected text is the summary of the key in its schema.
    QTest::newRow("a window manager key as set") << "<Alt><Super>7"
                                                 << "Switch to workspace 1";
    QTest::newRow("mutter's default, spelt otherwise") << "<Control><Alt>F9"
                                                       << "Switch to VT 9";
    QTest::newRow("a media key") << "<Super>L"
                                 << "Lock screen";
    // The user's entry is bound to <Control><Alt>n: <Primary> has to count as <Control>, and the
    // case of the letter must be ignored.
    QTest::newRow("the user's custom shortcut by its name") << "<Primary><Alt>N"
                                                            << "Open notes";
    // clashes() writes this very binding as one of the program's own before it asks.
    QTest::newRow("ours is no clash") << "<Control><Alt>q"
                                      << "";
    QTest::newRow("a free combination") << "<Control><Alt><Super>j"
                                        << "";
    // GNOME's word for a shortcut without keys, which cannot clash with anything.
    QTest::newRow("disabled") << "disabled"
                              << "";
}

void tst_GnomeCustomShortcuts::clashes()
{
    QFETCH(QString, binding);
    QFETCH(QString, clash);

    g_autoptr(GSettings) wm = g_settings_new("org.gnome.desktop.wm.keybindings");
    const gchar *const workspace[] = {"<Super><Alt>7", nullptr};
    g_settings_set_strv(wm, "switch-to-workspace-1", workspace);
    GnomeCustomShortcuts shortcuts;
    QVERIFY(shortcuts.Write({Ours(QStringLiteral("q"), QStringLiteral("<Control><Alt>q"))}));

    const QStringList clashes = shortcuts.Clashes(binding);
    // Reset before the comparisons, because a failed one returns from the function at once. init()
    // does not touch this schema, so the value would leak into later rows.
    g_settings_reset(wm, "switch-to-workspace-1");
    // Without an expected clash the list must be empty; otherwise it only has to contain the
    // expected text, as other shortcuts may share the combination.
    if (clash.isEmpty())
        QCOMPARE(clashes, QStringList());
    else
        QVERIFY2(clashes.contains(clash), qPrintable(clashes.join(u'|')));
}

QTEST_GUILESS_MAIN(tst_GnomeCustomShortcuts)
#include "tst_gnome_custom_shortcuts.moc"
