#include "QuilltagApp.h"

#include "Autostart.h"
#include "QuilltagError.h"
#include "TTabListBox.h"
#include "TfrmProperties.h"
#include "TfrmTags.h"
#include "X11Desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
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

} // namespace

QuilltagApp::QuilltagApp(X11Desktop &desktop, const QString &programPath)
    : Desktop(desktop), ProgramPath(programPath), TagLibrary([this] { return Options.TagCase; })
{}

QuilltagApp::~QuilltagApp()
{
    Shutdown();
}

void QuilltagApp::OpenHelp(int Context)
{
    QUrl url = QUrl::fromLocalFile(DataFile(QStringLiteral("quilltag.html")));
    if (Context != 0)
        url.setFragment(QStringLiteral("context-%1").arg(Context));
    QDesktopServices::openUrl(url);
}

void QuilltagApp::Start()
{
    QString notice;
    try {
        notice = LoadSettings(Options, ProgramPath);
        TagLibrary.LoadFromRegistry();
    } catch (const FileAccessError &error) {
        notice = error.Message;
    }

    Picker = std::make_unique<TfrmTags>(
        TagLibrary, Options,
        PlatformServices{Desktop.Keys, Desktop.Windows, Desktop.Board, Desktop.HotKeyGrabs},
        &QuilltagApp::OpenHelp);
    Properties = std::make_unique<TfrmProperties>(Options, Desktop.Keys, &QuilltagApp::OpenHelp);
    Picker->OnFirstShow = [this] {
        LoadDefaultLibrary();
    };
    Picker->OnPickingChanged = [this](bool Open) {
        mniProperties->setEnabled(!Open);
    };
    Picker->OnClipboardFailure = [](const QString &Message) {
        // Not modal: the activation goes on to give the focus and the clipboard back.
        auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quilltag"), Message,
                                    QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        box->raise();
        box->activateWindow();
    };
    Desktop.HotKeyGrabs.RegisterShortCut(TfrmTags::ActivationHotKeyId, Options.ActivateHotKey);
    Picker->RestorePlacement();
    Picker->FillGroupList();
    Picker->lsbGroups->setCurrentRow(0);
    Picker->FillTagList();
    Picker->UpdateEditButtons();
    Picker->StartHotKeys();
    connect(&Desktop.HotKeyGrabs, &HotKeys::HotKeyPressed, Picker.get(),
            &TfrmTags::ActivationHotKeyPressed);
    connect(&Desktop.HotKeyGrabs, &HotKeys::TagHotKeyPressed, Picker.get(),
            &TfrmTags::TagHotKeyPressed);

    TrayMenu.addAction(QStringLiteral("&Cancel"));
    TrayMenu.addSeparator();
    TrayMenu.addAction(QStringLiteral("&About..."), this, &QuilltagApp::ShowAbout);
    TrayMenu.addAction(QStringLiteral("&Help"), [] { OpenHelp(0); });
    mniProperties = TrayMenu.addAction(QStringLiteral("&Properties..."), this,
                                       &QuilltagApp::mniPropertiesClick);
    TrayMenu.addSeparator();
    TrayMenu.addAction(QStringLiteral("&Exit"), qApp, &QCoreApplication::quit);
    TrayIcon.setIcon(QApplication::windowIcon());
    TrayIcon.setToolTip(QStringLiteral("Quilltag"));
    TrayIcon.setContextMenu(&TrayMenu);
    connect(&TrayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason Reason) {
                if (Reason == QSystemTrayIcon::Trigger)
                    Picker->TrayClicked(Qt::LeftButton, {WindowId(Picker->winId())});
            });
    TrayIcon.show();

    if (!notice.isEmpty())
        ShowError(notice);
}

void QuilltagApp::LoadDefaultLibrary()
{
    if (Options.LibrarySaved)
        return;
    try {
        if (!TagLibrary.LoadFromFile(DataFile(QStringLiteral("Quilltag default.tag"))))
            return;
    } catch (const QuilltagError &) {
        return; // a missing or broken default library leaves the library as it is
    }
    Picker->FillGroupList();
    Picker->lsbGroups->setCurrentRow(0);
}

void QuilltagApp::ShowAbout()
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("About Quilltag"),
                    QStringLiteral("<b>Quilltag</b><br>Wraps the text you select in any "
                                   "program in HTML tags.<br>version 1.11"),
                    QMessageBox::Ok);
    box.setIconPixmap(QApplication::windowIcon().pixmap(48, 48));
    box.exec();
}

void QuilltagApp::mniPropertiesClick()
{
    if (Properties->isVisible()) {
        Properties->raise();
        Properties->activateWindow();
        return;
    }
    // Not registered while the dialog is open, so the current combination can be typed in.
    Desktop.HotKeyGrabs.UnregisterShortCut(TfrmTags::ActivationHotKeyId);
    const int tagLabels = Options.TagLabels;
    Properties->exec();
    Picker->ArrangePanes();
    if (Options.TagLabels != tagLabels) {
        const QChar tag = Picker->CurrentTagKey();
        Picker->FillTagList();
        Picker->SelectTag(tag);
    }
    Desktop.HotKeyGrabs.RegisterShortCut(TfrmTags::ActivationHotKeyId, Options.ActivateHotKey);
}

void QuilltagApp::Shutdown()
{
    if (ShutDown || !Picker)
        return;
    ShutDown = true;
    if (Picker->isVisible())
        Picker->reject();
    TrayIcon.hide();
    Desktop.HotKeyGrabs.StopHotKeys();
    Desktop.HotKeyGrabs.UnregisterShortCut(TfrmTags::ActivationHotKeyId);
    Picker->StorePlacement();
    QStringList failures;
    try {
        Autostart::Apply(Options.AutoRun, ProgramPath);
    } catch (const FileAccessError &error) {
        failures << error.Message;
    }
    // A first run that never showed the picker still stores the default library: once the
    // library is marked as stored, the default file is never read again.
    if (!Picker->FirstShown())
        LoadDefaultLibrary();
    // The library first, then the settings, which mark the library as stored; when the library
    // could not be stored, neither is the mark, so the next start does not trust it.
    try {
        TagLibrary.SaveToRegistry();
        SaveSettings(Options);
    } catch (const FileAccessError &error) {
        failures << error.Message;
    }
    if (!failures.isEmpty())
        ShowError(failures.join(u'\n'));
}
