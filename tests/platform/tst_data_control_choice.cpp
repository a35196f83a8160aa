// SPDX-License-Identifier: GPL-3.0-or-later
// Which data control protocol the Wayland backend speaks, and whether the compositor is KWin,
// from what the compositor announces.
#include "platform/wayland/WaylandConnection.h"

#include <QTest>

// Passes lists of Wayland interface names to two static functions of WaylandConnection and checks
// the protocol chosen and the KWin verdict. No connection is opened, so the lists stand in for
// whole compositors and the tests run under any desktop. Each list is a row of a _data slot, which
// its namesake fetches and hands over unchanged.
class tst_DataControlChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choice_data();
    void choice();
    void kwin_data();
    void kwin();
};

void tst_DataControlChoice::choice_data()
{
    QTest::addColumn<QStringList>("announced");
    // The enum travels as an int, so it needs no registration with Qt's meta-type system; choice()
    // casts its result the same way.
    QTest::addColumn<int>("chosen");

    const QString seat = QStringLiteral("wl_seat");
    const QString wlr = QStringLiteral("zwlr_data_control_manager_v1");
    const QString ext = QStringLiteral("ext_data_control_manager_v1");
    using Kind = WaylandConnection::DataControlKind;
    // Newer wlroots and KWin offer both; the standard one is the successor.
    QTest::newRow("both, wlroots first") << QStringList{seat, wlr, ext} << int(Kind::Standard);
    // Same three names as the row above in another order, so the choice cannot depend on which one
    // is announced first.
    QTest::newRow("both, standard first") << QStringList{ext, seat, wlr} << int(Kind::Standard);
    QTest::newRow("the standard one only") << QStringList{seat, ext} << int(Kind::Standard);
    QTest::newRow("the wlroots one only (sway of Debian 12)")
        << QStringList{seat, wlr} << int(Kind::Wlroots);
    // The ordinary clipboard interface, wl_data_device_manager, must not be taken for a data
    // control protocol.
    QTest::newRow("none (GNOME, weston)")
        << QStringList{seat, QStringLiteral("wl_data_device_manager")} << int(Kind::None);
}

void tst_DataControlChoice::choice()
{
    QFETCH(QStringList, announced);
    QFETCH(int, chosen);
    QCOMPARE(int(WaylandConnection::ChooseDataControl(announced)), chosen);
}

void tst_DataControlChoice::kwin_data()
{
    QTest::addColumn<QStringList>("announced");
    QTest::addColumn<bool>("isKWin");
    // Shared by the sway row and both KWin rows, so none of these names can decide the answer.
    const QStringList common = {QStringLiteral("wl_seat"), QStringLiteral("xdg_wm_base"),
                                QStringLiteral("zwlr_data_control_manager_v1")};
    // sway speaks two of KWin's older protocols; it must keep its own backend.
    QTest::newRow("sway") << common + QStringList{QStringLiteral("org_kde_kwin_idle"),
                                                  QStringLiteral(
                                                      "org_kde_kwin_server_decoration_manager"),
                                                  QStringLiteral("zwp_virtual_keyboard_manager_v1")}
                          << false;
    // The decoration manager also appears in the sway row, where the answer is false. The verdict
    // here must therefore come from one of the other two names.
    QTest::newRow("KWin to a program it lends no keyboard")
        << common + QStringList{QStringLiteral("org_kde_kwin_server_decoration_manager"),
                                QStringLiteral("org_kde_plasma_shell"),
                                QStringLiteral("kde_output_device_v2")}
        << true;
    // Beyond the common names the fake input interface is alone here, so it must be enough by
    // itself.
    QTest::newRow("KWin with its fake input")
        << common + QStringList{QStringLiteral("org_kde_kwin_fake_input")} << true;
    QTest::newRow("GNOME") << QStringList{QStringLiteral("wl_seat"), QStringLiteral("gtk_shell1")}
                           << false;
}

void tst_DataControlChoice::kwin()
{
    QFETCH(QStringList, announced);
    QFETCH(bool, isKWin);
    QCOMPARE(WaylandConnection::AnnouncesKWin(announced), isKWin);
}

QTEST_GUILESS_MAIN(tst_DataControlChoice)
#include "tst_data_control_choice.moc"
