// SPDX-License-Identifier: GPL-3.0-or-later
// The hot keys as GTK accelerators for GNOME's custom shortcuts, and telling two accelerators
// of one combination apart from different ones, whatever their spelling.
#include "core/ShortCut.h"
#include "platform/gnome/GtkAccelerator.h"

#include <QTest>

// Feeds hot keys to GtkAccelerator and compares the text it returns, then feeds pairs of texts to
// SameAccelerator and compares the verdict. Both tables are data-driven: Qt Test runs the _data
// slot first and then its twin once per row, matching columns by name through QFETCH. A third test
// joins the two functions by passing what GtkAccelerator writes straight to SameAccelerator. No
// state is kept between the slots, so a row can be added or run alone.
class tst_GtkAccelerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void accelerator_data();
    void accelerator();
    void everyNamedKeyReadsBack();
    void same_data();
    void same();
};

void tst_GtkAccelerator::accelerator_data()
{
    QTest::addColumn<int>("shortCut");
    QTest::addColumn<QString>("accelerator");

    QTest::newRow("Ctrl+Alt+B, the letter in lower case")
        << int(scCtrl | scAlt | 'B') << "<Control><Alt>b";
    QTest::newRow("F12 alone") << 0x7B << "F12";
    // Modifier bits carry no order, so the text fixes one: Shift, Control, Alt.
    QTest::newRow("Shift+Ctrl+Alt+1")
        << int(scShift | scCtrl | scAlt | '1') << "<Shift><Control><Alt>1";
    QTest::newRow("comma by its keysym name")
        << int(scCtrl | scAlt | 0xBC) << "<Control><Alt>comma";
    QTest::newRow("keypad 5") << int(scAlt | 0x65) << "<Alt>KP_5";
    // The modifiers are set, but no key stands behind 0xFF: the result is empty, not a lone
    // "<Control><Alt>".
    QTest::newRow("a code that names no key") << int(scCtrl | scAlt | 0xFF) << "";
    QTest::newRow("no hot key") << 0 << "";
}

void tst_GtkAccelerator::accelerator()
{
    QFETCH(int, shortCut);
    QFETCH(QString, accelerator);
    QCOMPARE(GtkAccelerator(static_cast<TShortCut>(shortCut)), accelerator);
}

// Comparing a text with itself is a real test here: SameAccelerator says false for text it cannot
// read, as the "unknown key" row shows. For 0x42 the loop writes "<Control><Alt>b" and needs it
// read back.
void tst_GtkAccelerator::everyNamedKeyReadsBack()
{
    // Whatever the program writes, it must recognise again when it looks for clashes.
    for (int key = 1; key < 256; ++key) {
        if (VirtualKeyName(quint8(key)).isEmpty())
            continue;
        const QString accelerator = GtkAccelerator(static_cast<TShortCut>(scCtrl | scAlt | key));
        QVERIFY2(
            SameAccelerator(accelerator, accelerator),
            qPrintable(QStringLiteral("virtual key 0x%1: %2").arg(key, 0, 16).arg(accelerator)));
    }
}

void tst_GtkAccelerator::same_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    QTest::newRow("Primary is Control") << "<Primary><Alt>F9"
                                        << "<Control><Alt>F9" << true;
    QTest::newRow("Ctrl and Ctl are Control") << "<Ctrl>x"
                                              << "<Ctl>x" << true;
    QTest::newRow("order of the modifiers") << "<Alt><Control>b"
                                            << "<Control><Alt>b" << true;
    QTest::newRow("case of modifiers and key") << "<SUPER>L"
                                               << "<Super>l" << true;
    QTest::newRow("Mod1 is Alt") << "<Mod1>Tab"
                                 << "<Alt>Tab" << true;
    QTest::newRow("Mod4 is Super") << "<Mod4>Home"
                                   << "<Super>Home" << true;
    QTest::newRow("key name in any case") << "<Control>COMMA"
                                          << "<Control>comma" << true;
    QTest::newRow("different key") << "<Control><Alt>b"
                                   << "<Control><Alt>c" << false;
    QTest::newRow("a modifier more") << "<Shift><Control>b"
                                     << "<Control>b" << false;
    QTest::newRow("different modifier") << "<Super>b"
                                        << "<Alt>b" << false;
    QTest::newRow("Hyper is not Super") << "<Hyper>b"
                                        << "<Super>b" << false;
    // From here on both sides are equal text and still not the same: a text without a readable key
    // and readable modifiers stands for no combination, so two disabled shortcuts do not count as
    // a clash.
    QTest::newRow("disabled") << "disabled"
                              << "disabled" << false;
    QTest::newRow("empty") << ""
                           << "" << false;
    QTest::newRow("modifiers only") << "<Control><Alt>"
                                    << "<Control><Alt>" << false;
    QTest::newRow("unknown modifier") << "<Banana>b"
                                      << "<Banana>b" << false;
    QTest::newRow("unknown key") << "<Control>nokey"
                                 << "<Control>nokey" << false;
    QTest::newRow("unclosed modifier") << "<Control"
                                       << "<Control" << false;
}

void tst_GtkAccelerator::same()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(SameAccelerator(a, b), same);
    // The answer must not depend on which text comes first.
    QCOMPARE(SameAccelerator(b, a), same);
}

QTEST_GUILESS_MAIN(tst_GtkAccelerator)
#include "tst_gtk_accelerator.moc"
