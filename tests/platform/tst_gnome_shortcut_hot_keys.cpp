// SPDX-License-Identifier: GPL-3.0-or-later
// The hot keys on GNOME as the program keeps them in step with GNOME's custom shortcuts, in
// GSettings' memory backend: written only with consent, a Shift twin beside each group and tag
// hot key, GNOME's own combinations left to GNOME and reported, and all gone when withdrawn or
// when the program ends.
#include "platform/gnome/GnomeCustomShortcuts.h"
#include "platform/gnome/GnomeShortcutHotKeys.h"

#include <QTest>

#include <clocale>

#include <gio/gio.h>

namespace {

constexpr int ActivationId = 1;
constexpr TShortCut F12 = 0x7B;
constexpr TShortCut CtrlAltB = scCtrl | scAlt | 'B';
constexpr TShortCut AltOne = scAlt | '1';
// Taken by GNOME below, as the window manager's.
constexpr TShortCut CtrlAltD = scCtrl | scAlt | 'D';

QStringList Ids(const QList<GnomeShortcut> &Shortcuts)
{
    QStringList ids;
    for (const GnomeShortcut &shortcut : Shortcuts)
        ids << shortcut.Id;
    ids.sort();
    return ids;
}

QString Id(TShortCut ShortCut, bool Twin = false)
{
    return QStringLiteral("hotkey-%1%2")
        .arg(ShortCut)
        .arg(Twin ? QStringLiteral("-shift") : QString());
}

} // namespace

class tst_GnomeShortcutHotKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void consentWritesEveryHotKeyAndItsShiftTwin();
    void gnomesOwnCombinationIsLeftAndReported();
    void hotKeysSwitchedOffLeaveTheActivation();
    void withdrawnConsentRemovesEverything();
    void exitRemovesEverythingAndTheNextStartWritesIt();
    void startWithoutConsentRemovesWhatAnEarlierRunLeft();

private:
    QList<GnomeShortcut> Written() const { return GnomeCustomShortcuts().Written(); }
};

void tst_GnomeShortcutHotKeys::initTestCase()
{
    qputenv("GSETTINGS_BACKEND", "memory");
    // The clash descriptions come from the schemas' summaries, translated elsewhere.
    qputenv("LC_MESSAGES", "C");
    std::setlocale(LC_ALL, "C");
    QString why;
    QVERIFY2(GnomeCustomShortcuts::Available(why), qPrintable(why));
    g_autoptr(GSettings) wm = g_settings_new("org.gnome.desktop.wm.keybindings");
    const gchar *const taken[] = {"<Control><Alt>d", nullptr};
    QVERIFY(g_settings_set_strv(wm, "show-desktop", taken));
}

void tst_GnomeShortcutHotKeys::init()
{
    QVERIFY(GnomeCustomShortcuts().RemoveAll());
}

void tst_GnomeShortcutHotKeys::consentWritesEveryHotKeyAndItsShiftTwin()
{
    GnomeShortcutHotKeys hotKeys(QStringLiteral("/usr/bin/quilltag"));
    QVERIFY(hotKeys.RegisterShortCut(ActivationId, F12));
    QVERIFY(hotKeys.StartHotKeys({CtrlAltB, AltOne, scShift | CtrlAltB}).isEmpty());
    // Nothing before the consent.
    QVERIFY(Written().isEmpty());
    QVERIFY(!hotKeys.ShortcutsToWrite().isEmpty());

    hotKeys.AllowShortcutWriting(true);
    const QList<GnomeShortcut> written = Written();
    // Shift+Ctrl+Alt+B is a hot key of its own, so neither it nor Ctrl+Alt+B has a twin.
    QStringList expected = {QStringLiteral("activate"), Id(CtrlAltB), Id(AltOne),
                            Id(scShift | CtrlAltB), Id(AltOne, true)};
    expected.sort();
    QCOMPARE(Ids(written), expected);
    for (const GnomeShortcut &shortcut : written) {
        if (shortcut.Id == Id(AltOne, true)) {
            QCOMPARE(shortcut.Binding, QStringLiteral("<Shift><Alt>1"));
            QCOMPARE(shortcut.Command,
                     QStringLiteral("/usr/bin/quilltag --trigger hotkey %1 --shift").arg(AltOne));
        }
        if (shortcut.Id == u"activate")
            QCOMPARE(shortcut.Command, QStringLiteral("/usr/bin/quilltag --trigger activate"));
    }
    // What the properties show is what was written, the activation hot key among it while the
    // properties have it unregistered.
    QCOMPARE(hotKeys.ShortcutsToWrite().size(), written.size());
    hotKeys.UnregisterShortCut(ActivationId);
    QVERIFY(!Ids(Written()).contains(QStringLiteral("activate")));
    QCOMPARE(hotKeys.ShortcutsToWrite().size(), written.size());
}

void tst_GnomeShortcutHotKeys::gnomesOwnCombinationIsLeftAndReported()
{
    GnomeShortcutHotKeys hotKeys(QStringLiteral("quilltag"));
    hotKeys.AllowShortcutWriting(true);
    QCOMPARE(hotKeys.StartHotKeys({CtrlAltB, CtrlAltD}), QList<TShortCut>{CtrlAltD});
    QVERIFY(!Ids(Written()).contains(Id(CtrlAltD)));
    QVERIFY(Ids(Written()).contains(Id(CtrlAltB)));
    const QString said = hotKeys.Assignment(CtrlAltD);
    QVERIFY2(said.contains(QLatin1String("GNOME uses Ctrl+Alt+D")), qPrintable(said));
    QVERIFY(!hotKeys.RegisterShortCut(ActivationId, CtrlAltD));
}

void tst_GnomeShortcutHotKeys::hotKeysSwitchedOffLeaveTheActivation()
{
    GnomeShortcutHotKeys hotKeys(QStringLiteral("quilltag"));
    hotKeys.AllowShortcutWriting(true);
    QVERIFY(hotKeys.RegisterShortCut(ActivationId, F12));
    hotKeys.StartHotKeys({CtrlAltB});
    hotKeys.StartHotKeys({});
    QCOMPARE(Ids(Written()), QStringList{QStringLiteral("activate")});
}

void tst_GnomeShortcutHotKeys::withdrawnConsentRemovesEverything()
{
    GnomeShortcutHotKeys hotKeys(QStringLiteral("quilltag"));
    QVERIFY(hotKeys.RegisterShortCut(ActivationId, F12));
    hotKeys.StartHotKeys({CtrlAltB});
    hotKeys.AllowShortcutWriting(true);
    QVERIFY(!Written().isEmpty());
    hotKeys.AllowShortcutWriting(false);
    QVERIFY(Written().isEmpty());
    // Without consent, changed hot keys write nothing.
    hotKeys.StartHotKeys({AltOne});
    QVERIFY(Written().isEmpty());
}

void tst_GnomeShortcutHotKeys::exitRemovesEverythingAndTheNextStartWritesIt()
{
    QStringList written;
    {
        GnomeShortcutHotKeys hotKeys(QStringLiteral("quilltag"));
        QVERIFY(hotKeys.RegisterShortCut(ActivationId, F12));
        hotKeys.StartHotKeys({CtrlAltB});
        hotKeys.AllowShortcutWriting(true);
        written = Ids(Written());
        QCOMPARE(written.size(), 3);
        // As the program ends: the activation hot key goes first, then all the others.
        hotKeys.RemoveWrittenShortcuts();
        QVERIFY(Written().isEmpty());
        hotKeys.UnregisterShortCut(ActivationId);
        hotKeys.StartHotKeys({AltOne});
        QVERIFY(Written().isEmpty());
    }
    // The next run, with the consent it stored.
    GnomeShortcutHotKeys hotKeys(QStringLiteral("quilltag"));
    QVERIFY(hotKeys.RegisterShortCut(ActivationId, F12));
    hotKeys.StartHotKeys({CtrlAltB});
    hotKeys.AllowShortcutWriting(true);
    QCOMPARE(Ids(Written()), written);
}

void tst_GnomeShortcutHotKeys::startWithoutConsentRemovesWhatAnEarlierRunLeft()
{
    {
        // A run that ended without its exit.
        GnomeShortcutHotKeys crashed(QStringLiteral("quilltag"));
        crashed.StartHotKeys({CtrlAltB});
        crashed.AllowShortcutWriting(true);
        QVERIFY(!Written().isEmpty());
    }
    GnomeShortcutHotKeys hotKeys(QStringLiteral("quilltag"));
    hotKeys.StartHotKeys({CtrlAltB});
    hotKeys.AllowShortcutWriting(false);
    QVERIFY(Written().isEmpty());
}

QTEST_GUILESS_MAIN(tst_GnomeShortcutHotKeys)
#include "tst_gnome_shortcut_hot_keys.moc"
