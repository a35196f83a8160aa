#pragma once

#include "ActivationFlow.h"
#include "PlatformServices.h"
#include "ShortCut.h"
#include "THelpedDialog.h"
#include "WindowSystem.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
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
class TfrmTags : public THelpedDialog
{
    Q_OBJECT

public:
    TfrmTags(TTags &Library, Settings &Options, PlatformServices Platform, HelpOpener OpenHelp,
             QWidget *Parent = nullptr);
    ~TfrmTags() override;

    // The id under which the activation hot key is registered.
    static constexpr int ActivationHotKeyId = 1;

    // The entries of an activation (the activation hot key, a click on the tray icon, a group
    // or tag hot key) and its steps, carried out by the activation flow.
    void ActivationHotKeyPressed(int Id) { Flow->ActivationHotKeyPressed(Id); }
    void xtiMainClick(Qt::MouseButton Button) { Flow->TrayClicked(Button); }
    void TagHotKeyPressed(TShortCut ShortCut) { Flow->TagHotKeyPressed(ShortCut); }
    void InsertCurrentTag() { Flow->InsertCurrentTag(); }
    // Watches the library's group and tag hot keys (after an edit or a change of the option).
    void StartHotKeys() { Flow->StartHotKeys(); }
    ActivationFlow &Activation() { return *Flow; }

    // Shows the picker with the focus in List and runs it until it closes; true for OK.
    bool RunModal(TTabListBox *List);

    QChar CurrentGroupKey() const;
    QChar CurrentTagKey() const;
    // The first row whose line begins with the key, or 0.
    int GroupRowOf(QChar Key) const;
    int TagRowOf(QChar Key) const;
    void SelectGroup(QChar Key);
    void SelectTag(QChar Key);
    // Selects a row (none for a row outside the list) as the program does: without the
    // handling of a user's selection.
    static void SelectRow(TTabListBox *List, int Row);
    void FillGroupList();
    void FillTagList();
    void UpdateHint();
    void UpdatePreview();
    void ArrangePanes();
    void UpdateEditButtons();
    // Rewrites the row of a group or tag in place from the library.
    void RewriteGroupRow(QChar GroupKey);
    void RewriteTagRow(QChar GroupKey, QChar TagKey);
    // Shows a library that replaced the old one: the groups anew with the first selected, its
    // tags, the hint and the preview.
    void ShowNewLibrary();
    // Copies the window's bounds and pane sizes into the options (those of a window never shown
    // stay as they were restored), and applies the stored ones back; -1 leaves a value to the
    // window manager or the design.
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
    QAction *tbtLoad;
    QAction *tbtSave;
    QAction *tbtPrint;
    QAction *tbtFind;
    // Enabled after a search that found something, disabled after one that did not.
    QAction *tbtFindNext;
    QAction *tbtHideEmpty;
    QAction *tbtGroup;
    QAction *tbtTag;
    QAction *tbtExchangeGroups;
    QAction *tbtExchangeTags;
    QAction *tbtCopyTag;
    QAction *tbtClearAll;
    QAction *tbtClearGroup;
    QAction *tbtClearTag;
    // The context menu of both lists; its items are never disabled.
    QMenu *pmnLists;
    QAction *mniLoadTags;
    QAction *mniSaveTags;
    QAction *mniPrint;
    QAction *mniFind;
    QAction *mniFindNext;
    QAction *mniGroupProperties;
    QAction *mniTagProperties;
    QAction *mniXGroup;
    QAction *mniXTags;
    QAction *mniClearAll;
    QAction *mniClearGroup;
    QAction *mniClearTag;
    QPushButton *btnHelp;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void keyReleaseEvent(QKeyEvent *Event) override;

private:
    void lsbGroupsClick();
    void lsbTagsClick();
    bool lsbKeyDown(TTabListBox *List, QKeyEvent *Event);
    void lsbMouseDown(TTabListBox *List, QMouseEvent *Event);
    void tbtHideEmptyClick();
    // A button of the toolbar; an editing button follows "Hide empty items".
    QAction *AddToolButton(const QString &Name, const QString &ToolTip, int Image,
                           bool EditCommand = false);
    QAction *AddMenuItem(const QString &Name, const QString &Caption);
    // The stored pane sizes, applied once the window has its real size.
    void ApplyPaneSizes();

    TTags &Library;
    Settings &Options;
    PlatformServices Platform;
    std::unique_ptr<ActivationFlow> Flow;
    // Set once the window has been laid out on the screen: its sizes are real from then on.
    bool LaidOut = false;
};
