// SPDX-License-Identifier: GPL-3.0-or-later
// The program's run as it starts, shows the picker and ends, with the fake platform layer and a
// store of its own: what the end of the desktop session leaves running, and the picker's
// placement kept exactly from one run to the next.
#include "IsolatedStore.h"
#include "app/QuilltagApp.h"
#include "core/Settings.h"
#include "core/TTags.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeHotKeys.h"
#include "platform/fake/FakeKeyboard.h"
#include "platform/fake/FakeStartupEntry.h"
#include "platform/fake/FakeWindowSystem.h"
#include "ui/activation/ActivationFlow.h"
#include "ui/dialogs/TfrmProperties.h"
#include "ui/picker/TfrmTags.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

class tst_App : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void sessionEndingStoresAndKeepsWorking();
    void waylandNoticeIsAWindow();
    void hotKeysFollowTheOptionsDialog();
    void placementKeptOverARun_data();
    void placementKeptOverARun();

private:
    // The settings as the store holds them now.
    static Settings Stored();
    // Opens the options dialog from the tray menu, sets "Enable hot key tag access", and
    // closes it with OK.
    void SetHotKeysInOptionsDialog(bool Enabled);

    std::unique_ptr<QTemporaryDir> Home;
    FakeKeyboard Keys;
    FakeWindowSystem Windows;
    FakeClipboard Board;
    FakeHotKeys HotKeyWatch;
    FakeStartupEntry Startup;
    std::unique_ptr<QuilltagApp> App;
};

Settings tst_App::Stored()
{
    Settings values;
    LoadSettings(values, QString());
    return values;
}

void tst_App::SetHotKeysInOptionsDialog(bool Enabled)
{
    QAction *properties = nullptr;
    for (QAction *action : App->TrayIcon().contextMenu()->actions()) {
        if (action->text() == QLatin1String("&Properties..."))
            properties = action;
    }
    QVERIFY(properties);
    QTimer::singleShot(0, [Enabled] {
        auto *dialog = qobject_cast<TfrmProperties *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->chbHotKeys->setChecked(Enabled);
        dialog->btnOk->click();
    });
    properties->trigger();
}

void tst_App::init()
{
    // Each test starts as a first run, with a store of its own.
    Home = std::make_unique<QTemporaryDir>();
    QVERIFY(Home->isValid());
    IsolateUserStore(Home->path());
    HotKeyWatch.StopHotKeys();
    HotKeyWatch.Registered.clear();
    App = std::make_unique<QuilltagApp>(
        PlatformServices{Keys, Windows, Board, HotKeyWatch, Startup}, QStringLiteral("quilltag"));
}

void tst_App::cleanup()
{
    App.reset();
    Home.reset();
}

void tst_App::sessionEndingStoresAndKeepsWorking()
{
    App->Start();
    QVERIFY(!Stored().LibrarySaved);
    App->SessionEnding();
    // The library and the settings are stored at once...
    QVERIFY(Stored().LibrarySaved);
    // ...and a cancelled logout leaves the program as it was: hot key, watch and icon.
    QVERIFY(HotKeyWatch.Registered.contains(ActivationFlow::ActivationHotKeyId));
    QVERIFY(HotKeyWatch.Watching);
    QVERIFY(App->TrayIcon().isVisible());
    // The real end still ends it.
    App->Shutdown();
    QVERIFY(!HotKeyWatch.Registered.contains(ActivationFlow::ActivationHotKeyId));
    QVERIFY(!HotKeyWatch.Watching);
    QVERIFY(!App->TrayIcon().isVisible());
}

void tst_App::waylandNoticeIsAWindow()
{
    const QString notice =
        QStringLiteral("Only programs that run through XWayland can be reached.");
    App->Start(notice);
    QList<QMessageBox *> boxes;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(window);
        if (box && box->isVisible() && box->text() == notice)
            boxes << box;
    }
    QCOMPARE(boxes.size(), 1);
    // Not modal: the tray icon and the hot key go on working while it is open.
    QVERIFY(!boxes.first()->isModal());
    boxes.first()->close();
}

void tst_App::hotKeysFollowTheOptionsDialog()
{
    constexpr TShortCut CtrlAltB = scCtrl | scAlt | 'B';
    TTags library;
    TTag &bold = *library.GroupByKey(u'0')->TagByKey(u'B');
    bold.HtmlTag = QStringLiteral("b");
    bold.HotKey = CtrlAltB;
    library.SaveToRegistry();
    Settings options;
    options.LibrarySaved = true;
    SaveSettings(options);

    App->Start();
    QVERIFY(HotKeyWatch.Watched.contains(CtrlAltB));
    // Switched off, the key belongs to the other programs again at once...
    SetHotKeysInOptionsDialog(false);
    QVERIFY(!HotKeyWatch.Watched.contains(CtrlAltB));
    QVERIFY(HotKeyWatch.Registered.contains(ActivationFlow::ActivationHotKeyId));
    // ...and switched on, it is taken again.
    SetHotKeysInOptionsDialog(true);
    QVERIFY(HotKeyWatch.Watched.contains(CtrlAltB));
}

void tst_App::placementKeptOverARun_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("shown and closed") << true;
    QTest::newRow("never shown") << false;
}

void tst_App::placementKeptOverARun()
{
    QFETCH(bool, shown);
    Settings before;
    before.WindowWidth = 560;
    before.WindowHeight = 420;
    before.TagSplit = 184;
    before.HintSplit = 61;
    before.PreviewSplit = 73;
    SaveSettings(before);

    App->Start();
    if (shown) {
        // As an activation shows it: the layout runs with the window's real size first.
        App->Picker().show();
        QVERIFY(QTest::qWaitForWindowExposed(&App->Picker()));
        QCoreApplication::processEvents();
        App->Picker().reject();
    }
    App->Shutdown();

    const Settings after = Stored();
    QCOMPARE(after.WindowWidth, 560);
    QCOMPARE(after.WindowHeight, 420);
    QCOMPARE(after.TagSplit, 184);
    QCOMPARE(after.HintSplit, 61);
    QCOMPARE(after.PreviewSplit, 73);
    if (!shown) {
        // Never placed by the window manager: no place of its own to store.
        QCOMPARE(after.WindowLeft, -1);
        QCOMPARE(after.WindowTop, -1);
    }
}

QTEST_MAIN(tst_App)
#include "tst_app.moc"
