// SPDX-License-Identifier: GPL-3.0-or-later
// Hot keys as KDE's global shortcuts service counts keys: Qt's key numbers with modifiers.
#include "core/ShortCut.h"
#include "platform/kde/QtKeyOfShortCut.h"

#include <QKeySequence>
#include <QTest>

// Converts hot keys with QtKeyOfShortCut and checks the resulting number by letting QKeySequence
// spell it out. One test walks the virtual key codes and needs a Qt key for each that has a name.
// The table test adds a second input, the keysym that the key types with Shift on the user's
// layout, which decides whether Shift stays in the result or is replaced by the typed symbol.
class tst_QtKeyOfShortCut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyNamedKeyHasAQtKey();
    void keys_data();
    void keys();
};

void tst_QtKeyOfShortCut::everyNamedKeyHasAQtKey()
{
    for (int key = 1; key < 256; ++key) {
        if (VirtualKeyName(quint8(key)).isEmpty())
            continue;
        QVERIFY2(QtKeyOfShortCut(TShortCut(scCtrl | key)) != 0,
                 qPrintable(QStringLiteral("virtual key 0x%1").arg(key, 0, 16)));
    }
    // Zero means no Qt key: for no hot key at all, and for modifiers held without a key.
    QCOMPARE(QtKeyOfShortCut(0), 0);
    QCOMPARE(QtKeyOfShortCut(scCtrl | scAlt), 0);
}

void tst_QtKeyOfShortCut::keys_data()
{
    QTest::addColumn<int>("shortCut");
    QTest::addColumn<quint32>("shiftedKeySym");
    QTest::addColumn<QString>("sequence");
    QTest::newRow("letter") << int(scCtrl | scAlt | 'B') << 0u << "Ctrl+Alt+B";
    QTest::newRow("Shift twin") << int(scShift | scCtrl | scAlt | 'B') << 0u << "Ctrl+Alt+Shift+B";
    QTest::newRow("digit") << int(scCtrl | '7') << 0u << "Ctrl+7";
    QTest::newRow("function key") << 0x7B << 0u << "F12";
    QTest::newRow("F24") << int(scShift | 0x87) << 0u << "Shift+F24";
    QTest::newRow("Insert") << int(scCtrl | 0x2D) << 0u << "Ctrl+Ins";
    QTest::newRow("arrow") << int(scAlt | 0x25) << 0u << "Alt+Left";
    QTest::newRow("punctuation") << int(scCtrl | 0xBF) << 0u << "Ctrl+/";
    QTest::newRow("keypad digit") << int(scCtrl | 0x63) << 0u << "Ctrl+Num+3";
    // With Shift, KWin names a key that is no letter by what it types then, without Shift:
    // only that fires. The symbol comes from the user's layout.
    QTest::newRow("digit with Shift, US") << int(scShift | scCtrl | scAlt | '1') << 0x21u // !
                                          << "Ctrl+Alt+!";
    QTest::newRow("digit with Shift, German")
        << int(scShift | scCtrl | '7') << 0x2Fu /* slash */ << "Ctrl+/";
    // Keysyms in the Latin-1 range equal their code points, so 0xA7 stands for U+00A7 directly.
    QTest::newRow("digit with Shift, a Latin-1 symbol")
        << int(scShift | scAlt | '3') << 0xA7u /* section */ << QStringLiteral("Alt+\u00a7");
    QTest::newRow("comma with Shift") << int(scShift | scCtrl | 0xBC) << 0x3Cu // <
                                      << "Ctrl+<";
    QTest::newRow("letter with Shift keeps it")
        << int(scShift | scCtrl | scAlt | 'B') << 0x42u << "Ctrl+Alt+Shift+B";
    QTest::newRow("F12 with Shift keeps it") << int(scShift | 0x7B) << 0u << "Shift+F12";
    // A keysym is passed here and has no effect: a keypad key keeps both Shift and its own name.
    QTest::newRow("keypad digit with Shift keeps it")
        << int(scShift | scCtrl | 0x63) << 0xFF9Bu /* KP_Next */ << "Ctrl+Shift+Num+3";
    // Zero stands for a symbol that is not known; then Shift stays, and so does the digit.
    QTest::newRow("unknown layout keeps Shift")
        << int(scShift | scCtrl | '1') << 0u << "Ctrl+Shift+1";
    QTest::newRow("no Shift, symbol unused") << int(scCtrl | '1') << 0x21u << "Ctrl+1";
}

void tst_QtKeyOfShortCut::keys()
{
    QFETCH(int, shortCut);
    QFETCH(quint32, shiftedKeySym);
    QFETCH(QString, sequence);
    // PortableText spells key names the same in every user language, so the expected texts hold
    // under any locale.
    QCOMPARE(QKeySequence(QtKeyOfShortCut(TShortCut(shortCut), shiftedKeySym))
                 .toString(QKeySequence::PortableText),
             sequence);
}

QTEST_GUILESS_MAIN(tst_QtKeyOfShortCut)
#include "tst_qt_key_of_shortcut.moc"
