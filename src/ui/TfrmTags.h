#pragma once

#include "PlatformServices.h"
#include "ShortCut.h"
#include "WindowSystem.h"

#include <QDialog>

#include <functional>

class QAction;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QToolBar;
class TTabListBox;
class TTags;
struct Settings;

// The picker: the groups and the tags of the current group side by side, the hint of the item
// in focus and a preview of what the current tag puts around the selection. Current group and
// tag are always read from the lists' selected rows.
class TfrmTags : public QDialog
{
    Q_OBJECT

public:
    // Help opens the help file at a context number.
    using HelpOpener = std::function<void(int Context)>;

    TfrmTags(TTags &Library, Settings &Options, PlatformServices Platform, HelpOpener OpenHelp,
             QWidget *Parent = nullptr);

    // The id under which the activation hot key is registered.
    static constexpr int ActivationHotKeyId = 1;

    // The entries of an activation: the activation hot key, a click on the tray icon (with the
    // program's own windows, which are never the target), and a group or tag hot key.
    void ActivationHotKeyPressed(int Id);
    void TrayClicked(Qt::MouseButton Button, const QList<WindowId> &OwnWindows);
    void TagHotKeyPressed(TShortCut ShortCut);
    // Composes the current tag around the captured selection and pastes it into the target.
    void InsertCurrentTag();
    // Watches the library's group and tag hot keys (after an edit, too).
    void StartHotKeys();
    // True while an activation shows the picker.
    bool Picking() const { return IsPicking; }
    // True once the picker has been shown in this run.
    bool FirstShown() const { return FirstShowDone; }
    // Called at the first showing of a run; loads the default library when wanted.
    std::function<void()> OnFirstShow;
    // Called when the picker opens and closes (the tray menu disables Properties meanwhile).
    std::function<void(bool Open)> OnPickingChanged;
    // Called when an activation could not use the clipboard, with a message that says why and
    // what was left as it was.
    std::function<void(const QString &Message)> OnClipboardFailure;

    QChar CurrentGroupKey() const;
    QChar CurrentTagKey() const;
    // The first row whose line begins with the key, or 0.
    int GroupRowOf(QChar Key) const;
    int TagRowOf(QChar Key) const;
    void SelectGroup(QChar Key);
    void SelectTag(QChar Key);
    void FillGroupList();
    void FillTagList();
    void UpdateHint();
    void UpdatePreview();
    void ArrangePanes();
    void UpdateEditButtons();
    // Copies the window's bounds and pane sizes into the options, and applies them back.
    void StorePlacement() const;
    void RestorePlacement();

    // The text that stands for the selection in the preview.
    static QString SelectionMarker();

    // Help context numbers of the window and its parts.
    enum HelpContext
    {
        hcPicker = 78,
        hcGroups = 85,
        hcTags = 86,
        hcHint = 87,
        hcPreview = 88,
        hcOk = 31,
        hcCancel = 32,
        hcHelp = 57
    };

    TTabListBox *lsbGroups;
    TTabListBox *lsbTags;
    QPlainTextEdit *memHint;
    QPlainTextEdit *memPreview;
    QSplitter *splLists;
    QSplitter *splPanes;
    QToolBar *tbrMain;
    QAction *tbtHideEmpty;
    QPushButton *btnHelp;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void keyReleaseEvent(QKeyEvent *Event) override;

private:
    void BeginActivation(TTabListBox *List);
    void ShowPicker();
    void InsertTagDirectly();
    // Ends an activation and starts the next one that arrived meanwhile.
    void EndActivation();
    void ReportClipboardFailure(const QString &Message) const;
    void lsbGroupsClick();
    void lsbTagsClick();
    bool lsbKeyDown(TTabListBox *List, QKeyEvent *Event);
    void lsbMouseDown(TTabListBox *List, QMouseEvent *Event);
    void tbtHideEmptyClick();
    void SelectRow(TTabListBox *List, int Row);
    // The help context of the widget in focus, for F1.
    int FocusedHelpContext() const;

    TTags &Library;
    Settings &Options;
    PlatformServices Platform;
    HelpOpener OpenHelp;
    TTabListBox *FocusList = nullptr;
    WindowId TargetWindow = 0;
    quint16 HeldKey = 0;
    bool IsPicking = false;
    // From the capture until the clipboard is given back.
    bool Busy = false;
    QList<std::function<void()>> Pending;
    bool FirstShowDone = false;
};
