// SPDX-License-Identifier: GPL-3.0-or-later
// The mapping between the virtual keys of hot keys and X keysyms, and between their modifiers.
#include "core/ShortCut.h"
#include "platform/KeyEvent.h"
#include "platform/VirtualKeyMap.h"

#include <QTest>

// Checks the two directions of the key mapping against each other and against fixed values. The
// round trip covers each virtual key that has a name, while the tables pin single pairs, so that
// two errors which cancel out are still noticed there. The last test does the same for modifier
// masks, where bits without a counterpart must vanish, and for telling modifier keys from others.
class tst_VirtualKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyNamedKeyMapsBothWays();
    void keySyms_data();
    void keySyms();
    void reverseOnly_data();
    void reverseOnly();
    void modifiers();
};

void tst_VirtualKeys::everyNamedKeyMapsBothWays()
{
    for (int key = 1; key < 256; ++key) {
        if (VirtualKeyName(quint8(key)).isEmpty())
            continue;
        const quint32 keySym = KeySymForVirtualKey(quint16(key));
        // Zero means no keysym and is ruled out first. The way back then also proves that no two
        // named keys share a keysym, as only one of them could come back: 0x7B gives 0xFFC9, which
        // must give 0x7B.
        QVERIFY2(keySym != 0, qPrintable(QStringLiteral("virtual key 0x%1").arg(key, 0, 16)));
        QCOMPARE(VirtualKeyForKeySym(keySym), quint16(key));
    }
}

void tst_VirtualKeys::keySyms_data()
{
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<uint>("keySym");

    QTest::newRow("F12") << 0x7B << 0xFFC9u;
    QTest::newRow("F24") << 0x87 << 0xFFD5u;
    QTest::newRow("A types a") << int('A') << uint('a');
    QTest::newRow("digit") << int('7') << uint('7');
    QTest::newRow("keypad 5") << 0x65 << 0xFFB5u;
    QTest::newRow("keypad divide") << 0x6F << 0xFFAFu;
    QTest::newRow("Insert") << 0x2D << 0xFF63u;
    QTest::newRow("Delete") << 0x2E << 0xFFFFu;
    QTest::newRow("semicolon") << 0xBA << 0x3Bu;
    QTest::newRow("apostrophe") << 0xDE << 0x27u;
    QTest::newRow("Shift") << 0x10 << 0xFFE1u;
    QTest::newRow("Ctrl") << 0x11 << 0xFFE3u;
    QTest::newRow("Alt") << 0x12 << 0xFFE9u;
    QTest::newRow("undefined") << 0xFF << 0u;
}

void tst_VirtualKeys::keySyms()
{
    QFETCH(int, virtualKey);
    QFETCH(uint, keySym);
    QCOMPARE(KeySymForVirtualKey(quint16(virtualKey)), quint32(keySym));
}

void tst_VirtualKeys::reverseOnly_data()
{
    // Several keysyms lead to one virtual key, but the forward direction yields just one of them:
    // 'A' gives the keysym 'a', yet both 'a' and 'A' give back 'A'.
    QTest::addColumn<uint>("keySym");
    QTest::addColumn<int>("virtualKey");

    QTest::newRow("capital A") << uint('A') << int('A');
    QTest::newRow("keypad Insert is keypad 0") << 0xFF9Eu << 0x60;
    QTest::newRow("right Shift") << 0xFFE2u << 0xA1;
    QTest::newRow("unknown") << 0x1000u << 0;
}

void tst_VirtualKeys::reverseOnly()
{
    QFETCH(uint, keySym);
    QFETCH(int, virtualKey);
    QCOMPARE(VirtualKeyForKeySym(keySym), quint16(virtualKey));
}

void tst_VirtualKeys::modifiers()
{
    QCOMPARE(X11ModifiersForShortCut(scCtrl | scAlt | scShift | 'Z'),
             quint16(X11ShiftMask | X11ControlMask | X11AltMask));
    QCOMPARE(X11ModifiersForShortCut(0x7B), quint16(0));
    // The lock bits are dropped, so a hot key compares equal with Caps Lock or Num Lock on.
    QCOMPARE(ShortCutModifiersForX11(X11ControlMask | X11LockMask | X11NumLockMask),
             quint16(scCtrl));
    QCOMPARE(ShortCutModifiersForX11(X11ShiftMask | X11AltMask), quint16(scShift | scAlt));
    // Either hand's keys and the logo keys are modifiers; Caps Lock and the keys they change
    // are not.
    for (const quint16 key : {VK_SHIFT, VK_RCONTROL, VK_LMENU, VK_RMENU, VK_LWIN, VK_RWIN})
        QVERIFY2(IsModifierVirtualKey(key), qPrintable(QString::number(key, 16)));
    // The casts give the list a single element type, without which the loop would not compile.
    for (const quint16 key : {quint16(0x14), quint16('A'), quint16(VK_INSERT), quint16(VK_LEFT)})
        QVERIFY2(!IsModifierVirtualKey(key), qPrintable(QString::number(key, 16)));
}

QTEST_GUILESS_MAIN(tst_VirtualKeys)
#include "tst_virtual_keys.moc"
