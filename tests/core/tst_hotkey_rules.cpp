// SPDX-License-Identifier: GPL-3.0-or-later
// Which combinations may be group and tag hot keys, and the refusal shown otherwise.
#include "core/HotKeyRules.h"

#include <QTest>

// Runs ValidateHotKey over a table of key codes and checks both its result and what it passes to
// the message callback. An accepted code must show nothing; a refused one must show exactly one
// message, compared with its full text.
class tst_HotKeyRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validateHotKey_data();
    void validateHotKey();
};

void tst_HotKeyRules::validateHotKey_data()
{
    QTest::addColumn<int>("shortCut");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("A alone") << int('A') << false;
    QTest::newRow("5 alone") << int('5') << false;
    QTest::newRow("Ctrl+A") << int(scCtrl | 'A') << true;
    QTest::newRow("Alt+5") << int(scAlt | '5') << true;
    QTest::newRow("F2 alone") << 0x71 << true;
    // Shift is refused with any key in these rows, even where the key alone (F2) or with Ctrl
    // (Ctrl+A) is accepted.
    QTest::newRow("Shift+F2") << int(scShift | 0x71) << false;
    QTest::newRow("Ctrl+Shift+A") << int(scCtrl | scShift | 'A') << false;
    QTest::newRow("none") << 0 << true;
    // The keypad digits have codes of their own, 0x60 to 0x69, apart from '0' to '9' (0x30 to
    // 0x39), so the rule on numeric keys does not reach them.
    QTest::newRow("keypad 0 alone") << 0x60 << true;
    QTest::newRow("keypad 9 alone") << 0x69 << true;
    QTest::newRow("Insert alone") << 0x2D << true;
}

void tst_HotKeyRules::validateHotKey()
{
    QFETCH(int, shortCut);
    QFETCH(bool, accepted);
    QStringList shown;
    QCOMPARE(ValidateHotKey(static_cast<TShortCut>(shortCut),
                            [&shown](const QString &Message) { shown << Message; }),
             accepted);
    if (accepted) {
        QVERIFY(shown.isEmpty());
    } else {
        QCOMPARE(shown,
                 QStringList{QStringLiteral("Invalid hot key. You cannot use:\r  1) alpha or "
                                            "numeric keys without Alt or Ctrl;\r  2) Shift "
                                            "modifier.")});
    }
}

QTEST_GUILESS_MAIN(tst_HotKeyRules)
#include "tst_hotkey_rules.moc"
