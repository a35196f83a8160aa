// SPDX-License-Identifier: GPL-3.0-or-later
// Hot keys as KDE's global shortcuts service counts keys: Qt's key numbers with modifiers.
#include "core/ShortCut.h"
#include "platform/kde/QtKeyOfShortCut.h"

#include <QKeySequence>
#include <QTest>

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
    QCOMPARE(QtKeyOfShortCut(0), 0);
    QCOMPARE(QtKeyOfShortCut(scCtrl | scAlt), 0);
}

void tst_QtKeyOfShortCut::keys_data()
{
    QTest::addColumn<int>("shortCut");
    QTest::addColumn<QString>("sequence");
    QTest::newRow("letter") << int(scCtrl | scAlt | 'B') << "Ctrl+Alt+B";
    QTest::newRow("Shift twin") << int(scShift | scCtrl | scAlt | 'B') << "Ctrl+Alt+Shift+B";
    QTest::newRow("digit") << int(scCtrl | '7') << "Ctrl+7";
    QTest::newRow("function key") << 0x7B << "F12";
    QTest::newRow("F24") << int(scShift | 0x87) << "Shift+F24";
    QTest::newRow("Insert") << int(scCtrl | 0x2D) << "Ctrl+Ins";
    QTest::newRow("arrow") << int(scAlt | 0x25) << "Alt+Left";
    QTest::newRow("punctuation") << int(scCtrl | 0xBF) << "Ctrl+/";
    QTest::newRow("keypad digit") << int(scCtrl | 0x63) << "Ctrl+Num+3";
}

void tst_QtKeyOfShortCut::keys()
{
    QFETCH(int, shortCut);
    QFETCH(QString, sequence);
    QCOMPARE(
        QKeySequence(QtKeyOfShortCut(TShortCut(shortCut))).toString(QKeySequence::PortableText),
        sequence);
}

QTEST_GUILESS_MAIN(tst_QtKeyOfShortCut)
#include "tst_qt_key_of_shortcut.moc"
