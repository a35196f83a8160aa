// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QuilltagApp.h"

#include "app/AppLog.h"
#include "app/PickerOnDemand.h"
#include "core/QuilltagError.h"
#include "platform/Clipboard.h"
#include "platform/HotKeys.h"
#include "platform/StartupEntry.h"
#include "ui/activation/ActivationFlow.h"
#include "ui/commands/LibraryCommands.h"
#include "ui/commands/PickerEditing.h"
#include "ui/dialogs/TfrmGroup.h"
#include "ui/dialogs/TfrmProperties.h"
#include "ui/dialogs/TfrmTag.h"
#include "ui/picker/TfrmTags.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

namespace {

// A data file of the program: beside the executable, or installed in ../share/quilltag.
QString DataFile(const QString &Name)
{
    const QString folder = GetAppFolder();
    const QString beside = folder + Name;
    if (QFileInfo::exists(beside))
        return beside;
    return QDir(folder).absoluteFilePath(QStringLiteral("../share/quilltag/") + Name);
}

void ShowError(const QString &Message)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quilltag"), Message, QMessageBox::Ok);
    box.exec();
}

// A box that does not stop the program: the activations and the tray go on meanwhile.
void ShowNotice(const QString &Message, QMessageBox::Icon Icon = QMessageBox::NoIcon)
{
    auto *box = new QMessageBox(Icon, QStringLiteral("Quilltag"), Message, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A message box is modal unless told otherwise, and a modal box leaves the tray icon dead.
    box->setModal(false);
    box->show();
    box->raise();
    box->activateWindow();
}

} // namespace

QuilltagApp::QuilltagApp(PlatformServices platform, const QString &programPath)
    : Platform(platform), ProgramPath(programPath), TagLibrary([this] { return Options.TagCase; })
{}

QuilltagApp::~QuilltagApp()
{
    Shutdown();
    delete AboutBox;
}

void QuilltagApp::OpenHelp(int Context)
{
    QUrl url = QUrl::fromLocalFile(DataFile(QStringLiteral("quilltag.html")));
    if (Context != 0)
        url.setFragment(QStringLiteral("context-%1").arg(Context));
    QDesktopServices::openUrl(url);
}

void QuilltagApp::Start(const QString &WaylandNotice)
{
    QString notice;
    try {
        notice = LoadSettings(Options, ProgramPath);
        TagLibrary.LoadFromRegistry();
    } catch (const FileAccessError &error) {
        qCWarning(lcApp, "the stored settings or library could not be read");
        notice = error.Message;
    }

    qApp->installEventFilter(&SelectionGuard);
    PickerForFlow = std::make_unique<PickerOnDemand>([this]() -> TfrmTags & { return Picker(); });
    Flow = std::make_unique<ActivationFlow>(*PickerForFlow, TagLibrary, Options, Platform);
    // The dialogs are made at their first use and reused for the whole run.
    frmProperties = std::make_unique<LazyDialog<TfrmProperties>>([this] {
        auto dialog =
            std::make_unique<TfrmProperties>(Options, Platform.Keys, &QuilltagApp::OpenHelp);
        // Where the compositor takes the hot keys, the dialog says how to bind them.
        dialog->ShowCompositorBindings(Platform.HotKeyWatch);
        return dialog;
    });
    connect(Flow.get(), &ActivationFlow::FirstShowing, this, &QuilltagApp::LoadDefaultLibrary);
    connect(Flow.get(), &ActivationFlow::PickingChanged, this,
            [this](bool Open) { mniProperties->setEnabled(!Open); });
    // Not modal: the activation goes on to give the focus and the clipboard back.
    connect(Flow.get(), &ActivationFlow::Failed, this,
            [](const QString &Message) { ShowNotice(Message, QMessageBox::Warning); });
    connect(Flow.get(), &ActivationFlow::HotKeysRefused, this,
            [](const QString &Message) { ShowNotice(Message, QMessageBox::Warning); });
    Flow->RegisterActivationHotKey();
    Flow->StartHotKeys();
    // Once the hot keys are known: the desktop's shortcuts are written in one go.
    Platform.HotKeyWatch.AllowShortcutWriting(Options.DesktopShortcutsAllowed);
    connect(&Platform.HotKeyWatch, &HotKeys::HotKeyPressed, Flow.get(),
            &ActivationFlow::HotKeyPressed);
    connect(&Platform.HotKeyWatch, &HotKeys::TagHotKeyPressed, Flow.get(),
            &ActivationFlow::TagHotKeyPressed);

    pmnMain.addAction(QStringLiteral("&Cancel"));
    pmnMain.addSeparator();
    pmnMain.addAction(QStringLiteral("&About..."), this, &QuilltagApp::ShowAbout);
    pmnMain.addAction(QStringLiteral("&Help"), [] { OpenHelp(0); });
    mniProperties =
        pmnMain.addAction(QStringLiteral("&Properties..."), this, &QuilltagApp::mniPropertiesClick);
    pmnMain.addSeparator();
    pmnMain.addAction(QStringLiteral("&Exit"), qApp, &QCoreApplication::quit);
    xtiMain.setIcon(QApplication::windowIcon());
    xtiMain.setToolTip(QStringLiteral("Quilltag"));
    xtiMain.setContextMenu(&pmnMain);
    connect(&xtiMain, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason Reason) {
                if (Reason == QSystemTrayIcon::Trigger)
                    Flow->TrayClicked(Qt::LeftButton);
            });
    xtiMain.show();
    // At the start of a session the panel may come up after the program.
    QTimer::singleShot(TrayHostWait, this, &QuilltagApp::CheckTrayHost);

    if (!notice.isEmpty())
        ShowError(notice);
    if (!WaylandNotice.isEmpty())
        ShowNotice(WaylandNotice);
}

TfrmTags &QuilltagApp::Picker()
{
    if (!frmTags) {
        frmTags = std::make_unique<TfrmTags>(TagLibrary, Options, Platform.Keys,
                                             Platform.Board.LineBreak(), &QuilltagApp::OpenHelp);
        Editing = std::make_unique<PickerEditing>(*frmTags, TagLibrary, Options, Platform.Keys,
                                                  Platform.Windows, Platform.HotKeyWatch,
                                                  &QuilltagApp::OpenHelp);
        Editing->Commands->OfferLibraries(DataFile(QStringLiteral("libraries")));
        frmTags->RestorePlacement();
        frmTags->ShowNewLibrary();
        frmTags->UpdateEditButtons();
    }
    return *frmTags;
}

QString QuilltagApp::Trigger(const TriggerRequest &Request)
{
    if (ShutDown || !Flow)
        return QStringLiteral("Quilltag is ending.");
    if (Request.What == TriggerRequest::Kind::Properties) {
        if (Flow->Picking())
            return QStringLiteral("The picker is open: close it first.");
        // After the answer: the dialog waits for the user.
        QTimer::singleShot(0, this, &QuilltagApp::mniPropertiesClick);
        return QString();
    }
    return Flow->Trigger(Request);
}

void QuilltagApp::CheckTrayHost()
{
    if (ShutDown || QSystemTrayIcon::isSystemTrayAvailable())
        return;
    qCWarning(lcApp, "no system tray on this desktop");
    const QString hotKey = ShortCutToText(Options.ActivateHotKey);
    QString message = QStringLiteral("This desktop has no system tray, so Quilltag cannot show "
                                     "its icon and menu there.");
    const QStringList bindings = Platform.HotKeyWatch.CompositorBindings(
        Options.ActivateHotKey, QStringLiteral("activate"), false);
    const bool needsConsent = !Platform.HotKeyWatch.ShortcutConsentQuestion().isEmpty();
    if (needsConsent && !Options.DesktopShortcutsAllowed) {
        message += QStringLiteral("\n\nQuilltag is running. This desktop runs Quilltag's hot "
                                  "keys as its own keyboard shortcuts, which Quilltag writes "
                                  "once you allow it in its properties: they open when you close "
                                  "this, and \"quilltag --trigger properties\" opens them again. "
                                  "Then select text in any program and press %1 to open the "
                                  "picker.")
                       .arg(hotKey);
    } else if (!bindings.isEmpty()) {
        message += QStringLiteral("\n\nQuilltag is running. Your compositor takes the hot keys: "
                                  "add this to its configuration, then select text in any "
                                  "program and press %1 to open the picker:\n%2")
                       .arg(hotKey, bindings.join(u'\n'));
    } else if (!hotKey.isEmpty()) {
        message += QStringLiteral("\n\nQuilltag is running: select text in any program and press "
                                  "%1 to open the picker.")
                       .arg(hotKey);
    }
    message += QStringLiteral("\n\nIts options and Exit are in the tray menu; until a tray comes "
                              "up, Quilltag ends with your session and stores your library "
                              "then.");
    if (!needsConsent || Options.DesktopShortcutsAllowed) {
        ShowNotice(message);
        return;
    }
    // Without a tray there is no other way to the properties, where the consent is given; they
    // open once the notice is closed, as a desktop that gives a new window the focus may not
    // give it to a second one.
    auto *box =
        new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Quilltag"), message, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Outside the box's own closing, which a dialog's event loop must not run in.
    connect(box, &QMessageBox::finished, this,
            [this] { QTimer::singleShot(0, this, &QuilltagApp::mniPropertiesClick); });
    box->show();
}

void QuilltagApp::LoadDefaultLibrary()
{
    if (Options.LibrarySaved)
        return;
    const QString fileName = DataFile(QStringLiteral("Quilltag default.tag"));
    try {
        if (!TagLibrary.LoadFromFile(fileName)) {
            qCInfo(lcApp, "the default library \"%s\" is not a tag file", qPrintable(fileName));
            return;
        }
    } catch (const QuilltagError &error) {
        // A missing or broken default library leaves the library as it is.
        qCInfo(lcApp, "the default library was not loaded: %s", qPrintable(error.Message));
        return;
    }
    qCInfo(lcApp, "the default library was loaded from \"%s\"", qPrintable(fileName));
    // A picker made later shows the library as it is then.
    if (frmTags)
        frmTags->ShowNewLibrary();
}

void QuilltagApp::ShowAbout()
{
    // Not modal: a modal box leaves the tray icon dead for as long as it is open.
    if (!AboutBox) {
        AboutBox = new QMessageBox(
            QMessageBox::NoIcon, QStringLiteral("About Quilltag"),
            QStringLiteral("<b>Quilltag</b><br>Wraps the text you select "
                           "in any program in HTML tags.<br>version " QUILLTAG_SHORT_VERSION),
            QMessageBox::Ok);
        AboutBox->setAttribute(Qt::WA_DeleteOnClose);
        AboutBox->setModal(false);
        AboutBox->setIconPixmap(QApplication::windowIcon().pixmap(48, 48));
    }
    AboutBox->show();
    AboutBox->raise();
    AboutBox->activateWindow();
}

void QuilltagApp::mniPropertiesClick()
{
    TfrmProperties &properties = **frmProperties;
    if (properties.isVisible()) {
        properties.raise();
        properties.activateWindow();
        return;
    }
    // Not registered while the dialog is open, so the current combination can be typed in.
    Flow->UnregisterActivationHotKey();
    const int tagLabels = Options.TagLabels;
    if (properties.exec() == QDialog::Accepted) {
        // A picker made later takes the options as they are then.
        if (frmTags)
            frmTags->ArrangePanes();
        if (frmTags && Options.TagLabels != tagLabels) {
            const QChar tag = frmTags->CurrentTagKey();
            frmTags->FillTagList();
            frmTags->SelectTag(tag);
        }
        Platform.HotKeyWatch.AllowShortcutWriting(Options.DesktopShortcutsAllowed);
        // The group and tag hot keys follow their option at once.
        if (!Flow->Busy())
            Flow->StartHotKeys();
    }
    Flow->RegisterActivationHotKey();
}

void QuilltagApp::SessionEnding()
{
    if (ShutDown || !Flow)
        return;
    qCInfo(lcApp, "the desktop session is ending: storing the run");
    StoreRun();
}

void QuilltagApp::Shutdown()
{
    if (ShutDown || !Flow)
        return;
    ShutDown = true;
    if (frmTags && frmTags->isVisible())
        frmTags->reject();
    xtiMain.hide();
    Platform.HotKeyWatch.StopHotKeys();
    Flow->UnregisterActivationHotKey();
    Platform.HotKeyWatch.RemoveWrittenShortcuts();
    StoreRun();
}

void QuilltagApp::StoreRun()
{
    if (frmTags)
        frmTags->StorePlacement();
    QStringList failures;
    try {
        Platform.Startup.Apply(Options.AutoRun, ProgramPath);
    } catch (const FileAccessError &error) {
        failures << error.Message;
    }
    // A first run that never showed the picker still stores the default library: once the
    // library is marked as stored, the default file is never read again.
    if (!Flow->FirstShown())
        LoadDefaultLibrary();
    // The library first, then the settings, which mark the library as stored; when the library
    // could not be stored, neither is the mark, so the next start does not trust it.
    try {
        TagLibrary.SaveToRegistry();
        SaveSettings(Options);
    } catch (const FileAccessError &error) {
        failures << error.Message;
    }
    if (!failures.isEmpty()) {
        qCWarning(lcApp, "the run could not be stored whole");
        ShowError(failures.join(u'\n'));
    }
}
