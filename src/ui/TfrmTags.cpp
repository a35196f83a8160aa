/*
 * Shows the picker, a dialog with a list of groups and a list of tags, and carries an activation
 * from a hot key or tray click to the text pasted into the target window. An entry method notes
 * the target, saves and clears the clipboard, captures the selection and then queues ShowPicker or
 * InsertTagDirectly. These paste through InsertCurrentTag (the picker only when accepted), restore
 * the clipboard and call EndActivation, which starts a waiting activation. Busy, Pending,
 * TargetWindow and HeldKey carry the state between the steps. The first character of a row's text
 * is its slot key, and the selection is read back through it.
 */
#include "TfrmTags.h"

#include "ClipUtil.h"
#include "Clipboard.h"
#include "HotKeys.h"
#include "Keyboard.h"
#include "Settings.h"
#include "TTabListBox.h"
#include "TTags.h"
#include "TagInsertion.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStringList>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A Qt list can have a current row that is not selected, so a row counts only when it is both.
// Otherwise the null QChar says that nothing is chosen, and callers test for it with isNull().
QChar KeyOfRow(const TTabListBox *List)
{
    const QListWidgetItem *item = List->currentItem();
    if (!item || !item->isSelected() || item->text().isEmpty())
        return QChar();
    return item->text().front();
}

// A key that no row starts with gives row 0, the same answer as a match in the first row. A caller
// that must tell the two apart compares the row's text again, as lsbKeyDown does; elsewhere the
// first row serves as the fallback.
int RowOf(const TTabListBox *List, QChar Key)
{
    for (int row = 0; row < List->count(); ++row) {
        if (List->item(row)->text().startsWith(Key))
            return row;
    }
    return 0;
}

// With signals blocked, clearing and refilling does not run lsbGroupsClick or lsbTagsClick for
// rows that are about to vanish. The new rows start without a selection, so the caller has to
// select one.
void ReplaceLines(TTabListBox *List, const QStringList &Lines)
{
    const QSignalBlocker quiet(List);
    List->clear();
    List->addItems(Lines);
}

// The panes show CR LF line breaks; a lone CR or LF becomes one too.
QString WithCrLf(const QString &Text)
{
    QString text = Text;
    // The pairs go first: replacing lone CRs before them would turn one CR LF into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return text;
}

QString UnreadableClipboardMessage()
{
    return QStringLiteral("The clipboard could not be read or taken over, so nothing was "
                          "changed: your selection and clipboard are as they were. The program "
                          "that holds the clipboard may not be answering.");
}

} // namespace

TfrmTags::TfrmTags(TTags &library, Settings &options, PlatformServices platform,
                   HelpOpener openHelp, QWidget *Parent)
    : QDialog(Parent), Library(library), Options(options), Platform(platform),
      OpenHelp(std::move(openHelp))
{
    setObjectName(QStringLiteral("frmTags"));
    setWindowTitle(QStringLiteral("Quilltag"));
    resize(407, 332);

    tbrMain = new QToolBar(this);
    tbtHideEmpty = tbrMain->addAction(QStringLiteral("Hide empty items"));
    tbtHideEmpty->setObjectName(QStringLiteral("tbtHideEmpty"));
    tbtHideEmpty->setCheckable(true);
    tbtHideEmpty->setToolTip(QStringLiteral("Hide empty items"));
    connect(tbtHideEmpty, &QAction::triggered, this, &TfrmTags::tbtHideEmptyClick);

    // The lists, panes and buttons are made without a parent; the splitters and layouts they are
    // added to give them one, and with it an owner that deletes them.
    lsbGroups = new TTabListBox;
    lsbGroups->setObjectName(QStringLiteral("lsbGroups"));
    lsbTags = new TTabListBox;
    lsbTags->setObjectName(QStringLiteral("lsbTags"));
    splLists = new QSplitter(Qt::Horizontal);
    splLists->setObjectName(QStringLiteral("splLists"));
    splLists->addWidget(lsbGroups);
    splLists->addWidget(lsbTags);
    splLists->setHandleWidth(3);
    splLists->setChildrenCollapsible(false);
    splLists->setSizes({185, 222});

    memHint = new QPlainTextEdit;
    memHint->setObjectName(QStringLiteral("memHint"));
    memHint->setReadOnly(true);
    memHint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memPreview = new QPlainTextEdit;
    memPreview->setObjectName(QStringLiteral("memPreview"));
    memPreview->setReadOnly(true);
    memPreview->setFocusPolicy(Qt::NoFocus);
    memPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    splPanes = new QSplitter(Qt::Vertical);
    splPanes->setObjectName(QStringLiteral("splPanes"));
    splPanes->addWidget(splLists);
    splPanes->addWidget(memHint);
    splPanes->addWidget(memPreview);
    splPanes->setHandleWidth(3);
    splPanes->setChildrenCollapsible(false);
    // Only the lists have a stretch factor, so a taller window gives its extra height to them
    // while the hint and preview keep theirs.
    splPanes->setStretchFactor(0, 1);
    splPanes->setSizes({150, 46, 62});

    btnHelp = new QPushButton(QStringLiteral("&Help"));
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnOk = new QPushButton(QStringLiteral("OK"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *button : {btnOk, btnCancel})
        button->setFixedSize(77, 25);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { OpenHelp(hcPicker); });

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 6, 6, 6);
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbrMain);
    layout->addWidget(splPanes, 1);
    layout->addLayout(buttons);

    // Each call puts its second widget right after its first, so the calls must stay in this order
    // to form one chain: tags, groups, Help, OK, Cancel, hint.
    setTabOrder(lsbTags, lsbGroups);
    setTabOrder(lsbGroups, btnHelp);
    setTabOrder(btnHelp, btnOk);
    setTabOrder(btnOk, btnCancel);
    setTabOrder(btnCancel, memHint);

    // Qt delivers a list's key and focus events to the list itself but its mouse events to the
    // viewport inside it, so eventFilter has to watch both objects.
    for (TTabListBox *list : {lsbGroups, lsbTags}) {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }
    connect(lsbGroups, &QListWidget::currentRowChanged, this, &TfrmTags::lsbGroupsClick);
    connect(lsbTags, &QListWidget::currentRowChanged, this, &TfrmTags::lsbTagsClick);
}

QString TfrmTags::SelectionMarker()
{
    return QString(3, QChar(0x00B7));
}

QChar TfrmTags::CurrentGroupKey() const
{
    return KeyOfRow(lsbGroups);
}

QChar TfrmTags::CurrentTagKey() const
{
    return KeyOfRow(lsbTags);
}

int TfrmTags::GroupRowOf(QChar Key) const
{
    return RowOf(lsbGroups, Key);
}

int TfrmTags::TagRowOf(QChar Key) const
{
    return RowOf(lsbTags, Key);
}

void TfrmTags::SelectRow(TTabListBox *List, int Row)
{
    // Selections made by the program raise no selection-change handling.
    const QSignalBlocker quiet(List);
    // An empty list ends here as well: RowOf gives 0, which is not below a count of 0, so no row
    // becomes current.
    if (Row < 0 || Row >= List->count()) {
        List->setCurrentRow(-1);
        return;
    }
    List->setCurrentRow(Row);
    List->item(Row)->setSelected(true);
}

// SelectRow is silent, so the tag list has to be rebuilt here. When the group is already chosen,
// the early return leaves the tag list and its selection alone. The hint and preview are left to
// the caller.
void TfrmTags::SelectGroup(QChar Key)
{
    if (Key == CurrentGroupKey())
        return;
    SelectRow(lsbGroups, GroupRowOf(Key));
    FillTagList();
}

void TfrmTags::SelectTag(QChar Key)
{
    if (Key == CurrentTagKey())
        return;
    SelectRow(lsbTags, TagRowOf(Key));
    UpdateHint();
    UpdatePreview();
}

// Leaves the group list without a selection, which the caller has to set again. ShowPicker refills
// only the tag list, so a change to the groups is not seen until this runs.
void TfrmTags::FillGroupList()
{
    QStringList lines;
    Library.GetGroupItems(lines, Options.ShowEmptyItems);
    ReplaceLines(lsbGroups, lines);
}

void TfrmTags::FillTagList()
{
    QStringList lines;
    const QChar group = CurrentGroupKey();
    Library.GetTagItems(lines, group, Options.ShowEmptyItems, Options.TagLabels == tlTags);
    ReplaceLines(lsbTags, lines);
    const TTagGroup *current = Library.GroupByKey(group);
    // The tag the group remembers is selected again. If it is not listed, the first row is
    // selected instead, but SelectedTag keeps its value because the selection is silent and
    // lsbTagsClick does not run.
    if (current)
        SelectRow(lsbTags, TagRowOf(current->SelectedTag));
}

void TfrmTags::UpdateHint()
{
    QString hint;
    // The list that has, or gets when the window is activated, the focus.
    const QWidget *focused = focusWidget();
    if (focused == lsbGroups) {
        if (const TTagGroup *group = Library.GroupByKey(CurrentGroupKey()))
            hint = group->Hint;
    } else if (focused == lsbTags) {
        if (const TTag *tag = Library.TagByKey(CurrentGroupKey(), CurrentTagKey()))
            hint = tag->Hint;
    }
    memHint->setPlainText(WithCrLf(hint));
}

// Shift puts the marker on a line of its own. With the opening text "<b>" and the closing text
// "</b>" the pane shows "<b>···</b>", and with Shift down the three parts on three lines. With an
// empty opening text the first break is left out, so the preview does not begin with a blank line.
void TfrmTags::UpdatePreview()
{
    const bool shift = Platform.Keys.IsKeyDown(VK_SHIFT);
    const QChar group = CurrentGroupKey();
    const QChar tag = CurrentTagKey();
    QString text = Library.GetOpeningText(group, tag);
    if (shift && !text.isEmpty())
        text += QLatin1String("\r\n");
    text += SelectionMarker();
    if (shift)
        text += QLatin1String("\r\n");
    text += Library.GetClosingText(group, tag);
    memPreview->setPlainText(WithCrLf(text));
}

void TfrmTags::ArrangePanes()
{
    // The splitter keeps each pane's height while it is hidden and stacks the shown ones in
    // their order above the buttons: the hint above the preview.
    memPreview->setVisible(Options.ShowPreview);
    memHint->setVisible(Options.ShowHint);
}

void TfrmTags::UpdateEditButtons()
{
    // The editing commands are added with their dialogs; each is enabled only while empty
    // items are shown, since they address slots by their rows.
    for (QAction *action : tbrMain->actions()) {
        // An action without this property gives an invalid QVariant, which reads as false, so the
        // other buttons keep their state.
        if (action->property("editCommand").toBool())
            action->setEnabled(Options.ShowEmptyItems);
    }
}

// geometry() leaves out the window frame, as setGeometry() in RestorePlacement expects, so storing
// and restoring does not shift the window by the size of its frame.
void TfrmTags::StorePlacement() const
{
    const QRect bounds = geometry();
    Options.WindowLeft = bounds.left();
    Options.WindowTop = bounds.top();
    Options.WindowWidth = bounds.width();
    Options.WindowHeight = bounds.height();
    Options.TagSplit = lsbGroups->width();
    Options.HintSplit = memHint->height();
    Options.PreviewSplit = memPreview->height();
}

void TfrmTags::RestorePlacement()
{
    // Each value on its own: a stored width without a stored position is still applied.
    QRect bounds = geometry();
    // -1 stands for a value that was not stored. moveLeft and moveTop keep the size and setWidth
    // and setHeight keep the corner, so each value can be applied without disturbing the others.
    if (Options.WindowLeft != -1)
        bounds.moveLeft(Options.WindowLeft);
    if (Options.WindowTop != -1)
        bounds.moveTop(Options.WindowTop);
    if (Options.WindowWidth != -1)
        bounds.setWidth(Options.WindowWidth);
    if (Options.WindowHeight != -1)
        bounds.setHeight(Options.WindowHeight);
    setGeometry(bounds);
    if (Options.TagSplit != -1) {
        const QList<int> sizes = splLists->sizes();
        // The two lists share the width they have now: with 185 and 222 and a stored split of 150,
        // the tags get 407 - 150 = 257.
        splLists->setSizes({Options.TagSplit, sizes.value(0) + sizes.value(1) - Options.TagSplit});
    }
    QList<int> panes = splPanes->sizes();
    const int total = panes.value(0) + panes.value(1) + panes.value(2);
    if (Options.HintSplit != -1)
        panes[1] = Options.HintSplit;
    if (Options.PreviewSplit != -1)
        panes[2] = Options.PreviewSplit;
    // The lists take what the lower panes leave: of 150 + 46 + 62 = 258, a hint of 60 and a
    // preview of 80 leave 118. Stored heights larger than the total would give a negative size, so
    // it stops at 0.
    panes[0] = std::max(0, total - panes[1] - panes[2]);
    splPanes->setSizes(panes);
}

// Hands over the codes of groups and tags in one list; a code of 0 means that no hot key is set.
// ShowPicker stops the watch while the picker is open and calls this to start it again.
void TfrmTags::StartHotKeys()
{
    QList<TShortCut> codes;
    for (const auto &group : Library.GroupList) {
        if (group->HotKey != 0)
            codes << group->HotKey;
        for (const auto &tag : group->TagList) {
            if (tag->HotKey != 0)
                codes << tag->HotKey;
        }
    }
    Platform.HotKeyWatch.StartHotKeys(codes);
}

void TfrmTags::ActivationHotKeyPressed(int Id)
{
    if (Id != ActivationHotKeyId)
        return;
    // Busy is also true while the picker is open, so this test has to come first; otherwise the
    // press would be queued instead of bringing the picker to the front.
    if (IsPicking) {
        raise();
        activateWindow();
        return;
    }
    if (Busy) {
        Pending << [this, Id] {
            ActivationHotKeyPressed(Id);
        };
        return;
    }
    TargetWindow = Platform.Windows.ForegroundWindow();
    if (TargetWindow == 0)
        return;
    // The low byte of a hot key code is the key without its modifiers. CaptureSelection receives
    // it along with the target; a tray click, which has no key, passes 0.
    HeldKey = Options.ActivateHotKey & 0xFF;
    BeginActivation(lsbGroups);
}

void TfrmTags::TrayClicked(Qt::MouseButton Button, const QList<WindowId> &OwnWindows)
{
    if (Button != Qt::LeftButton)
        return;
    if (IsPicking) {
        raise();
        activateWindow();
        return;
    }
    if (Busy)
        return; // the activation under way shows the picker anyway
    ClipUtil clip(Platform.Keys, Platform.Windows, Platform.Board);
    TargetWindow = clip.FindPreviousWindow(OwnWindows);
    if (TargetWindow == 0)
        return;
    HeldKey = 0;
    BeginActivation(lsbGroups);
}

void TfrmTags::TagHotKeyPressed(TShortCut ShortCut)
{
    if (!Options.HotKeysEnabled || IsPicking)
        return;
    QChar group;
    QChar tag;
    // Shift is taken out of the code before the lookup because it is not part of the hot key's
    // identity: it asks for the line breaks, and InsertCurrentTag reads it from the keyboard.
    if (!Library.FindHotKey(ShortCut & ~scShift, group, tag))
        return;
    // A key pressed while another activation copies or pastes waits its turn, so neither
    // loses its text nor the user's clipboard.
    if (Busy) {
        Pending << [this, ShortCut] {
            TagHotKeyPressed(ShortCut);
        };
        return;
    }
    TargetWindow = Platform.Windows.ForegroundWindow();
    HeldKey = ShortCut & 0xFF;
    // A match without a tag is a group's hot key: it opens the picker on that group with the focus
    // on its tags. A tag's hot key goes on below and inserts without showing the picker.
    if (tag.isNull()) {
        SelectGroup(group);
        if (TargetWindow != 0)
            BeginActivation(lsbTags);
        return;
    }
    if (TargetWindow == 0)
        return;
    if (!Platform.Board.SaveAndClear()) {
        ReportClipboardFailure(UnreadableClipboardMessage());
        EndActivation(); // the next one waiting may find the clipboard answering
        return;
    }
    // Set before the capture, so that a hot key arriving from here until EndActivation is queued
    // and cannot overwrite TargetWindow, HeldKey or the saved clipboard.
    Busy = true;
    ClipUtil(Platform.Keys, Platform.Windows, Platform.Board)
        .CaptureSelection(TargetWindow, HeldKey);
    SelectGroup(group);
    SelectTag(tag);
    // Queued, so this key's handling has ended before the insertion starts.
    QMetaObject::invokeMethod(this, &TfrmTags::InsertTagDirectly, Qt::QueuedConnection);
}

// The second half of a tag hot key. TagHotKeyPressed has already saved the clipboard, captured the
// selection and selected the group and tag. Restore runs whether or not the insertion succeeded.
void TfrmTags::InsertTagDirectly()
{
    InsertCurrentTag();
    Platform.Board.Restore();
    EndActivation();
}

// Takes one waiting entry per call, the oldest first. Busy has to be false by the time the entry
// runs, since it calls its entry method again and would otherwise put itself back in the queue.
void TfrmTags::EndActivation()
{
    Busy = false;
    if (!Pending.isEmpty())
        QMetaObject::invokeMethod(this, Pending.takeFirst(), Qt::QueuedConnection);
}

// The callback is optional; without one the message is dropped.
void TfrmTags::ReportClipboardFailure(const QString &Message) const
{
    if (OnClipboardFailure)
        OnClipboardFailure(Message);
}

// The caller must have set TargetWindow and HeldKey. The clipboard is saved before the capture,
// because the captured selection takes its place. If saving fails, the method returns before
// anything was captured, so there is nothing to restore and the picker is not shown.
void TfrmTags::BeginActivation(TTabListBox *List)
{
    if (!Platform.Board.SaveAndClear()) {
        ReportClipboardFailure(UnreadableClipboardMessage());
        EndActivation(); // the next one waiting may find the clipboard answering
        return;
    }
    Busy = true;
    FocusList = List;
    ClipUtil(Platform.Keys, Platform.Windows, Platform.Board)
        .CaptureSelection(TargetWindow, HeldKey);
    QMetaObject::invokeMethod(this, &TfrmTags::ShowPicker, Qt::QueuedConnection);
}

void TfrmTags::ShowPicker()
{
    IsPicking = true;
    Platform.HotKeyWatch.StopHotKeys();
    if (!FirstShowDone) {
        // Set before the callback, so it runs once at most. It comes ahead of FillTagList, so that
        // the tag list is built from the library as the callback leaves it.
        FirstShowDone = true;
        if (OnFirstShow)
            OnFirstShow();
    }
    if (OnPickingChanged)
        OnPickingChanged(true);
    // An Alt still down from a hot key would make the picker's keys menu accelerators.
    Playback player(Platform.Keys);
    TEventList altUp;
    player.AddKeyEvent(altUp, WM_KEYUP, VK_MENU);
    player.StartPlayback(altUp);
    {
        const QSignalBlocker quiet(tbtHideEmpty);
        tbtHideEmpty->setChecked(!Options.ShowEmptyItems);
    }
    FillTagList();
    show();
    raise();
    activateWindow();
    (FocusList ? FocusList : lsbGroups)->setFocus();
    UpdateHint();
    UpdatePreview();
    ArrangePanes();
    // exec() runs an event loop of its own until the dialog is accepted or rejected, so hot keys
    // and tray clicks still arrive meanwhile and find IsPicking true.
    const int result = exec();

    // The closing: the insertion or the focus given back, then the clipboard, then the watch.
    if (OnPickingChanged)
        OnPickingChanged(false);
    if (result == QDialog::Accepted && TargetWindow != 0)
        InsertCurrentTag();
    else
        Platform.Windows.SetForegroundWindow(TargetWindow);
    // Has to follow InsertCurrentTag, which reads the captured selection from the board and pastes
    // by way of the clipboard.
    Platform.Board.Restore();
    StartHotKeys();
    IsPicking = false;
    EndActivation();
}

void TfrmTags::InsertCurrentTag()
{
    // Read before the clipboard work and the paste, which take time in which the user may let go
    // of Shift.
    const bool shift = Platform.Keys.IsKeyDown(VK_SHIFT);
    // Without a tag row there is nothing to compose: the target only gets the focus back.
    if (CurrentGroupKey().isNull() || CurrentTagKey().isNull()) {
        Platform.Windows.SetForegroundWindow(TargetWindow);
        return;
    }
    // Wrapping nothing in place of a selection that could not be read would lose it.
    const std::optional<QString> selection = Platform.Board.CapturedText();
    // Only a missing value means that the selection could not be read. An empty string passes, and
    // the tag is then composed around nothing.
    if (!selection) {
        Platform.Windows.SetForegroundWindow(TargetWindow);
        ReportClipboardFailure(
            QStringLiteral("The selection could not be read from the clipboard, so nothing was "
                           "inserted. Your clipboard has been given back."));
        return;
    }
    const QString text =
        ComposeTagInsertion(Library, CurrentGroupKey(), CurrentTagKey(), *selection, shift);
    // The held key is 0 here, unlike at the capture. The clipboard is not restored on any path of
    // this method; ShowPicker and InsertTagDirectly do that after it returns.
    if (!ClipUtil(Platform.Keys, Platform.Windows, Platform.Board)
             .InsertText(TargetWindow, 0, text)) {
        Platform.Windows.SetForegroundWindow(TargetWindow);
        ReportClipboardFailure(
            QStringLiteral("The clipboard could not be written, so nothing was inserted. Your "
                           "clipboard has been given back."));
    }
}

void TfrmTags::lsbGroupsClick()
{
    FillTagList();
    UpdateHint();
    UpdatePreview();
}

void TfrmTags::lsbTagsClick()
{
    if (TTagGroup *group = Library.GroupByKey(CurrentGroupKey())) {
        // A list without a selected tag gives the null key, which must not replace the tag the
        // group remembers, since FillTagList selects by it.
        if (!CurrentTagKey().isNull())
            group->SelectedTag = CurrentTagKey();
    }
    UpdateHint();
    UpdatePreview();
}

void TfrmTags::tbtHideEmptyClick()
{
    Options.ShowEmptyItems = !tbtHideEmpty->isChecked();
    // The key is taken before the refill, which drops the selection, and not the row number, which
    // changes as empty groups come and go. A group that is no longer listed gives way to the first
    // row.
    const QChar group = CurrentGroupKey();
    FillGroupList();
    SelectGroup(group);
    if (CurrentGroupKey().isNull())
        SelectRow(lsbGroups, 0);
    FillTagList();
    UpdateEditButtons();
}

bool TfrmTags::lsbKeyDown(TTabListBox *List, QKeyEvent *Event)
{
    TTabListBox *other = List == lsbGroups ? lsbTags : lsbGroups;
    const int key = Event->key();
    // The keypad flag is masked out, so Enter on the keypad counts as a key without modifiers
    // below.
    const Qt::KeyboardModifiers modifiers =
        Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        other->setFocus();
        return true;
    }
    // The main keyboard's digit and letter keys, by the key itself: Shift+0 is still 0.
    quint16 virtualKey = Platform.Keys.VirtualKeyOfScanCode(Event->nativeScanCode());
    // Falls back to Qt's key when the scan code gives nothing. Qt's codes for 0 to 9 and A to Z
    // equal the virtual key codes, so the cast needs no table. Keypad digits are kept out, as only
    // the main keyboard's keys address slots.
    if (virtualKey == 0 && !(Event->modifiers() & Qt::KeypadModifier) &&
        ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)))
        virtualKey = static_cast<quint16>(key);
    const bool slotKey =
        (virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z');
    if (slotKey && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar typed = QChar(char16_t(virtualKey));
        if (List == lsbGroups) {
            // The focus moves before the row does, because the row change runs UpdateHint, which
            // picks the hint by the focused list. With both keys listed, B and then 3 selects
            // group B, then its tag 3, and accepts.
            lsbTags->setFocus();
            const int row = GroupRowOf(typed);
            // RowOf also gives 0 for a key that is not listed, so the text is compared again;
            // without this an unknown key would jump to the first group.
            if (lsbGroups->count() > 0 && lsbGroups->item(row)->text().startsWith(typed))
                lsbGroups->setCurrentRow(row); // the user's selection: rebuilds the tag list
        } else {
            const int row = TagRowOf(typed);
            if (lsbTags->count() > 0 && lsbTags->item(row)->text().startsWith(typed))
                lsbTags->setCurrentRow(row);
            accept();
        }
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Plain Return accepts from either list. In the tag list Shift or Ctrl may be held too, so
        // Shift+Return can ask for the line breaks. Other combinations are consumed without
        // effect.
        if (modifiers == Qt::NoModifier) {
            accept();
        } else if (List == lsbTags && (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) &&
                   !(modifiers & Qt::AltModifier)) {
            accept();
        }
        return true;
    }
    return false;
}

void TfrmTags::lsbMouseDown(TTabListBox *List, QMouseEvent *Event)
{
    List->setFocus();
    if (Event->button() == Qt::RightButton) {
        QListWidgetItem *item = List->itemAt(Event->position().toPoint());
        // A right click below the last row clears both the current row and the selection, so
        // KeyOfRow gives the null key and not a row the user did not point at.
        List->setCurrentItem(item); // none below the last row
        if (!item)
            List->clearSelection();
    }
}

bool TfrmTags::eventFilter(QObject *Watched, QEvent *Event)
{
    for (TTabListBox *list : {lsbGroups, lsbTags}) {
        if (Watched == list && Event->type() == QEvent::KeyPress) {
            // A key that lsbKeyDown does not use, such as an arrow up or down, goes on to the
            // list's own handling.
            if (lsbKeyDown(list, static_cast<QKeyEvent *>(Event)))
                return true;
        } else if (Watched == list && Event->type() == QEvent::FocusIn) {
            UpdatePreview();
        } else if (Watched == list->viewport()) {
            if (Event->type() == QEvent::MouseButtonPress) {
                lsbMouseDown(list, static_cast<QMouseEvent *>(Event));
                // lsbMouseDown has already done the selecting for a right click, so the list does
                // not get the press. A left press goes on to the list, which selects the row
                // itself.
                if (static_cast<QMouseEvent *>(Event)->button() == Qt::RightButton)
                    return true;
            } else if (Event->type() == QEvent::MouseButtonRelease) {
                // By the release the list has handled the press, so the clicked row is both
                // current and selected, as KeyOfRow requires, and the tags are filled from that
                // settled selection.
                if (list == lsbGroups)
                    FillTagList();
                UpdateHint();
            }
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

int TfrmTags::FocusedHelpContext() const
{
    const QWidget *focused = focusWidget();
    if (focused == lsbGroups)
        return hcGroups;
    if (focused == lsbTags)
        return hcTags;
    if (focused == memHint)
        return hcHint;
    if (focused == btnOk)
        return hcOk;
    if (focused == btnCancel)
        return hcCancel;
    if (focused == btnHelp)
        return hcHelp;
    // Also the answer when no widget has the focus. The preview pane needs no case of its own, as
    // it does not accept the focus.
    return hcPicker;
}

void TfrmTags::keyPressEvent(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_F1) {
        OpenHelp(FocusedHelpContext());
        return;
    }
    // Pressing or releasing Shift changes the line breaks in the preview, so both handlers redraw
    // it. The event still goes on to QDialog, which handles keys such as Escape.
    if (Event->key() == Qt::Key_Shift)
        UpdatePreview();
    QDialog::keyPressEvent(Event);
}

void TfrmTags::keyReleaseEvent(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Shift)
        UpdatePreview();
    QDialog::keyReleaseEvent(Event);
}
