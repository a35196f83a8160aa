// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/activation/ActivationPicker.h"
#include "ui/dialogs/THelpedDialog.h"

#include <QList>

class QAction;
class QKeyEvent;
class QMouseEvent;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QToolBar;
class TTabListBox;
class TagSearchPanel;
class Keyboard;
class TTags;
struct Settings;

// The picker: the groups and the tags of the current group side by side, the hint of the item
// in focus and a preview of what the current tag puts around the selection. Current group and
// tag are always read from the lists' selected rows. A passive view: the activation flow drives
// it through ActivationPicker, the editing commands through the methods below, and it tells of
// the commands the user chose through CommandChosen.
class TfrmTags : public THelpedDialog, public ActivationPicker
{
    Q_OBJECT

public:
    // The editing commands of the toolbar and the lists' context menu.
    enum class Command
    {
        LoadTags,
        SaveTags,
        Print,
        Find,
        FindNext,
        GroupProperties,
        TagProperties,
        ExchangeGroups,
        ExchangeTags,
        CopyTag,
        ClearAll,
        ClearGroup,
        ClearTag
    };
    Q_ENUM(Command)

    // Keys tells the slot keys typed and whether Shift is down (for the preview); LineBreak is
    // the one that the paste brings, so the preview shows the lines that the target gets.
    TfrmTags(TTags &Library, Settings &Options, Keyboard &Keys, const QString &LineBreak,
             HelpOpener OpenHelp, QWidget *Parent = nullptr);
    ~TfrmTags() override;

    bool RunModal(FocusList List) override;
    std::optional<bool> ShiftAtChoice() const override { return ChoiceShift; }
    void BringToFront() override;
    bool CloseAsCancel() override;
    void SetSelection(const std::optional<QString> &Selection) override;

    QChar CurrentGroupKey() const override;
    QChar CurrentTagKey() const override;
    // The first row whose line begins with the key, or 0.
    int GroupRowOf(QChar Key) const;
    int TagRowOf(QChar Key) const;
    void SelectGroup(QChar Key) override;
    void SelectTag(QChar Key) override;
    // Gives the keyboard focus to a list.
    void Focus(FocusList List);
    void FillGroupList();
    // The groups anew with none selected: the row that was selected may have gone.
    void RefillGroupList();
    void FillTagList();
    // After the current tag was emptied while empty items are hidden: its row goes, the first
    // tag left is selected, and when none is left the group's row goes too and the first group
    // is selected.
    void DropEmptiedTag();
    // The hint and the preview anew, for the current group and tag.
    void RefreshPanes();
    void ArrangePanes();
    void UpdateEditButtons();
    // "Find next" is offered after a search that found something, not after one that did not.
    void SetFindNextEnabled(bool Enabled);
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

    // Opens the search over the lists, which stay as they are until a found tag is chosen;
    // closing it gives the focus back to the list that had it.
    void OpenSearch();
    void CloseSearch();
    bool Searching() const;

    // The text that stands for the selection in the preview.
    static QString SelectionMarker();
    // What the preview says when OK will take the tag off the selection.
    static QString UnwrapNotice();

    // Help context numbers of the window and its parts.
    enum HelpContext
    {
        hcPicker = 78,
        hcGroups = 85,
        hcTags = 86,
        hcHint = 87,
        hcPreview = 88,
        hcSearch = 142,
        hcOk = 31,
        hcCancel = 32,
        hcHelp = 57
    };

Q_SIGNALS:
    // The user chose an editing command on the toolbar or in the context menu.
    void CommandChosen(TfrmTags::Command Chosen);

protected:
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void keyReleaseEvent(QKeyEvent *Event) override;

private:
    // Selects a row (none for a row outside the list) as the program does: without the
    // handling of a user's selection.
    static void SelectRow(TTabListBox *List, int Row);
    void UpdateHint();
    void UpdatePreview();
    // The group and tag that the hint and the preview show: the found tag while searching,
    // else the lists' choice.
    QChar ShownGroupKey() const;
    QChar ShownTagKey() const;
    // Picks the found tag as the lists would and closes with OK.
    void ChooseFoundTag(std::optional<bool> Shift);
    void btnOkClick();
    void lsbGroupsClick();
    void lsbTagsClick();
    bool lsbKeyDown(TTabListBox *List, QKeyEvent *Event);
    void lsbMouseDown(TTabListBox *List, QMouseEvent *Event);
    void tbtHideEmptyClick();
    // The toolbar's buttons and the context menu's items, from one table.
    void MakeCommands();
    void ChooseCommand(Command Which);
    // A square button of the toolbar.
    QAction *AddToolButton(const QString &Name, const QString &ToolTip, int Image);
    // The stored pane sizes, applied once the window has its real size.
    void ApplyPaneSizes();

    TTags &Library;
    Settings &Options;
    Keyboard &Keys;
    const QString LineBreak;

    TTabListBox *lsbGroups;
    TTabListBox *lsbTags;
    QPlainTextEdit *memHint;
    QPlainTextEdit *memPreview;
    QSplitter *splLists;
    // The lists, or the search in their place.
    QStackedWidget *stkLists;
    TagSearchPanel *pnlSearch;
    // The list that had the focus when the search opened.
    TTabListBox *SearchedFrom = nullptr;
    QSplitter *splPanes;
    QToolBar *tbrMain;
    QAction *tbtFindNext = nullptr;
    QAction *tbtHideEmpty = nullptr;
    // The toolbar's editing buttons, which "Hide empty items" switches off.
    QList<QAction *> EditButtons;
    // The context menu of both lists; its items are never disabled.
    QMenu *pmnLists;
    QPushButton *btnHelp;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    // The selection of this showing, once it has arrived.
    std::optional<QString> Selection;
    // Shift on the key that chose in this showing, if a key chose.
    std::optional<bool> ChoiceShift;
    // Set once the window has been laid out on the screen: its sizes are real from then on.
    bool LaidOut = false;
};
