// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picker/TfrmTags.h"

#include "core/Settings.h"
#include "core/TTags.h"
#include "core/TagInsertion.h"
#include "platform/Keyboard.h"
#include "ui/UiLog.h"
#include "ui/picker/TTabListBox.h"
#include "ui/picker/TagSearchPanel.h"
#include "ui/picker/ToolbarPictures.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStringList>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QChar KeyOfRow(const TTabListBox *List)
{
    const QListWidgetItem *item = List->currentItem();
    if (!item || !item->isSelected() || item->text().isEmpty())
        return QChar();
    return item->text().front();
}

int RowOf(const TTabListBox *List, QChar Key)
{
    for (int row = 0; row < List->count(); ++row) {
        if (List->item(row)->text().startsWith(Key))
            return row;
    }
    return 0;
}

void ReplaceLines(TTabListBox *List, const QStringList &Lines)
{
    const QSignalBlocker quiet(List);
    List->clear();
    List->addItems(Lines);
}

// Lets Update rewrite the list's lines in place: no line is added or taken away, and the
// selection stays.
void RewriteLines(TTabListBox *List, const std::function<void(QStringList &)> &Update)
{
    QStringList lines;
    for (int row = 0; row < List->count(); ++row)
        lines << List->item(row)->text();
    Update(lines);
    for (int row = 0; row < List->count() && row < lines.size(); ++row)
        List->item(row)->setText(lines[row]);
}

// The panes break lines at CR LF, and at a lone CR or LF too.
QString WithCrLf(const QString &Text)
{
    QString text = Text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return text;
}

} // namespace

TfrmTags::TfrmTags(TTags &library, Settings &options, Keyboard &keys, const QString &lineBreak,
                   HelpOpener openHelp, QWidget *Parent)
    : THelpedDialog(hcPicker, std::move(openHelp), Parent), Library(library), Options(options),
      Keys(keys), LineBreak(lineBreak)
{
    setObjectName(QStringLiteral("frmTags"));
    setWindowTitle(QStringLiteral("Quilltag"));
    resize(407, 332);

    tbrMain = new QToolBar(this);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setIconSize(QSize(18, 18));
    pmnLists = new QMenu(this);
    pmnLists->setObjectName(QStringLiteral("pmnLists"));
    MakeCommands();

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
    pnlSearch = new TagSearchPanel;
    stkLists = new QStackedWidget;
    stkLists->setObjectName(QStringLiteral("stkLists"));
    stkLists->addWidget(splLists);
    stkLists->addWidget(pnlSearch);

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
    splPanes->addWidget(stkLists);
    splPanes->addWidget(memHint);
    splPanes->addWidget(memPreview);
    splPanes->setHandleWidth(3);
    splPanes->setChildrenCollapsible(false);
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
    connect(btnOk, &QPushButton::clicked, this, &TfrmTags::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &THelpedDialog::btnHelpClick);
    SetHelpContexts({{lsbGroups, hcGroups},
                     {lsbTags, hcTags},
                     {memHint, hcHint},
                     {pnlSearch->edtSearch, hcSearch},
                     {pnlSearch->lsbResults, hcSearch},
                     {btnOk, hcOk},
                     {btnCancel, hcCancel},
                     {btnHelp, hcHelp}});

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

    setTabOrder(lsbTags, lsbGroups);
    setTabOrder(lsbGroups, btnHelp);
    setTabOrder(btnHelp, btnOk);
    setTabOrder(btnOk, btnCancel);
    setTabOrder(btnCancel, memHint);

    for (TTabListBox *list : {lsbGroups, lsbTags}) {
        // The menu opens when the right button is released, not at its press.
        list->setContextMenuPolicy(Qt::PreventContextMenu);
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }
    // The selection, not the current row: a mouse press moves the current row before it selects
    // it, and a slot counts only once it is selected.
    connect(lsbGroups, &QListWidget::itemSelectionChanged, this, &TfrmTags::lsbGroupsClick);
    connect(lsbTags, &QListWidget::itemSelectionChanged, this, &TfrmTags::lsbTagsClick);
    connect(pnlSearch, &TagSearchPanel::Chosen, this, &TfrmTags::ChooseFoundTag);
    connect(pnlSearch, &TagSearchPanel::Left, this, &TfrmTags::CloseSearch);
    connect(pnlSearch, &TagSearchPanel::CurrentChanged, this, [this] {
        UpdateHint();
        UpdatePreview();
    });
}

TfrmTags::~TfrmTags() = default;

namespace {

// How a command shows: its toolbar button with its tip and picture, whether "Hide empty items"
// switches the button off, its context-menu item (none without a name), and the section of
// both: a separator stands between sections.
struct CommandLook
{
    TfrmTags::Command Which;
    const char *ButtonName;
    const char *ToolTip;
    int Picture;
    bool EditCommand;
    const char *ItemName;
    const char *Caption;
    int Section;
};

using enum TfrmTags::Command;
constexpr CommandLook Commands[] = {
    {LoadTags, "tbtLoad", "Load tags", 0, false, "mniLoadTags", "&Load tags...", 0},
    {SaveTags, "tbtSave", "Save tags", 1, false, "mniSaveTags", "&Save tags...", 0},
    {Print, "tbtPrint", "Print tags", 2, false, "mniPrint", "&Print...", 1},
    {Find, "tbtFind", "Find tag", 3, false, "mniFind", "&Find tag...", 2},
    {FindNext, "tbtFindNext", "Find next tag", 4, false, "mniFindNext", "Find &next tag", 2},
    {GroupProperties, "tbtGroup", "Group properties", 5, true, "mniGroupProperties",
     "&Group properties...", 4},
    {TagProperties, "tbtTag", "Tag properties", 6, true, "mniTagProperties", "&Tag properties...",
     4},
    {ExchangeGroups, "tbtExchangeGroups", "Exchange groups", 7, true, "mniXGroup",
     "&Exchange groups...", 5},
    {ExchangeTags, "tbtExchangeTags", "Exchange tags", 8, true, "mniXTags", "E&xchange tags...", 5},
    {CopyTag, "tbtCopyTag", "Copy tag data", 13, true, nullptr, nullptr, 5},
    {ClearAll, "tbtClearAll", "Clear all", 9, true, "mniClearAll", "Clear &all tags", 6},
    {ClearGroup, "tbtClearGroup", "Clear group", 10, true, "mniClearGroup", "Clear gro&up", 6},
    {ClearTag, "tbtClearTag", "Clear tag", 11, true, "mniClearTag", "Clear ta&g", 6},
};
// "Hide empty items", the picker's own switch, has a button of its own in this section.
constexpr int HideEmptySection = 3;
constexpr int HideEmptyPicture = 12;

} // namespace

void TfrmTags::MakeCommands()
{
    int buttonSection = 0;
    int itemSection = 0;
    for (const CommandLook &look : Commands) {
        if (look.Section != buttonSection) {
            tbrMain->addSeparator();
            if (buttonSection < HideEmptySection && look.Section > HideEmptySection) {
                tbtHideEmpty = AddToolButton(QStringLiteral("tbtHideEmpty"),
                                             QStringLiteral("Hide empty items"), HideEmptyPicture);
                tbtHideEmpty->setCheckable(true);
                connect(tbtHideEmpty, &QAction::triggered, this, &TfrmTags::tbtHideEmptyClick);
                tbrMain->addSeparator();
            }
            buttonSection = look.Section;
        }
        const Command which = look.Which;
        QAction *button = AddToolButton(QString::fromLatin1(look.ButtonName),
                                        QString::fromLatin1(look.ToolTip), look.Picture);
        connect(button, &QAction::triggered, this, [this, which] { ChooseCommand(which); });
        if (look.EditCommand)
            EditButtons << button;
        if (which == Command::FindNext) {
            tbtFindNext = button;
            tbtFindNext->setEnabled(false);
        }
        if (!look.ItemName)
            continue;
        if (look.Section != itemSection) {
            pmnLists->addSeparator();
            itemSection = look.Section;
        }
        QAction *item = pmnLists->addAction(QString::fromLatin1(look.Caption));
        item->setObjectName(QString::fromLatin1(look.ItemName));
        connect(item, &QAction::triggered, this, [this, which] { ChooseCommand(which); });
    }
}

void TfrmTags::ChooseCommand(Command Which)
{
    // The commands work on the lists' choice, and may change the library the search took in.
    CloseSearch();
    Q_EMIT CommandChosen(Which);
}

QAction *TfrmTags::AddToolButton(const QString &Name, const QString &ToolTip, int Image)
{
    QAction *action = tbrMain->addAction(ToolbarPicture(Image), ToolTip);
    action->setObjectName(Name);
    action->setToolTip(ToolTip);
    // Square buttons of 24 pixels, so all fourteen fit the window's designed width; the styles'
    // own padding would push the last ones into the toolbar's overflow menu.
    if (QWidget *button = tbrMain->widgetForAction(action))
        button->setFixedSize(24, 24);
    return action;
}

void TfrmTags::SetSelection(const std::optional<QString> &Given)
{
    Selection = Given;
    UpdatePreview();
}

QString TfrmTags::UnwrapNotice()
{
    // Short lines: the pane does not wrap them.
    return QStringLiteral("Wrapped in this tag already:\nOK takes it off, leaving\n") +
           SelectionMarker();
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
    if (Row < 0 || Row >= List->count()) {
        List->setCurrentRow(-1);
        return;
    }
    List->setCurrentRow(Row);
    List->item(Row)->setSelected(true);
}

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
    if (current)
        SelectRow(lsbTags, TagRowOf(current->SelectedTag));
}

void TfrmTags::UpdateHint()
{
    QString hint;
    // The list that has, or gets when the window is activated, the focus.
    const QWidget *focused = focusWidget();
    if (Searching()) {
        if (const TTag *tag = Library.TagByKey(ShownGroupKey(), ShownTagKey()))
            hint = tag->Hint;
    } else if (focused == lsbGroups) {
        if (const TTagGroup *group = Library.GroupByKey(CurrentGroupKey()))
            hint = group->Hint;
    } else if (focused == lsbTags) {
        if (const TTag *tag = Library.TagByKey(CurrentGroupKey(), CurrentTagKey()))
            hint = tag->Hint;
    }
    memHint->setPlainText(WithCrLf(hint));
}

void TfrmTags::UpdatePreview()
{
    // Composed as the insertion composes it, with the marker in place of the selection and the
    // line breaks that the paste would bring.
    const bool shift = Keys.IsKeyDown(VK_SHIFT);
    if (Options.UnwrapWrapped && Selection &&
        UnwrapTagInsertion(Library, ShownGroupKey(), ShownTagKey(), *Selection, shift, LineBreak)) {
        memPreview->setPlainText(UnwrapNotice());
        return;
    }
    memPreview->setPlainText(WithCrLf(ComposeTagInsertion(Library, ShownGroupKey(), ShownTagKey(),
                                                          SelectionMarker(), shift, LineBreak)));
}

QChar TfrmTags::ShownGroupKey() const
{
    return Searching() ? pnlSearch->CurrentGroupKey() : CurrentGroupKey();
}

QChar TfrmTags::ShownTagKey() const
{
    return Searching() ? pnlSearch->CurrentTagKey() : CurrentTagKey();
}

void TfrmTags::OpenSearch()
{
    if (Searching())
        return;
    const QWidget *focused = focusWidget();
    SearchedFrom = focused == lsbGroups ? lsbGroups : lsbTags;
    stkLists->setCurrentWidget(pnlSearch);
    pnlSearch->Start(Library);
    UpdateHint();
    UpdatePreview();
}

void TfrmTags::CloseSearch()
{
    if (!Searching())
        return;
    stkLists->setCurrentWidget(splLists);
    pnlSearch->Stop();
    if (SearchedFrom)
        SearchedFrom->setFocus();
    UpdateHint();
    UpdatePreview();
}

bool TfrmTags::Searching() const
{
    return stkLists->currentWidget() == pnlSearch;
}

void TfrmTags::ChooseFoundTag(std::optional<bool> Shift)
{
    const QChar group = pnlSearch->CurrentGroupKey();
    const QChar tag = pnlSearch->CurrentTagKey();
    if (group.isNull() || tag.isNull())
        return;
    CloseSearch();
    // As the user's own picks in the lists: the group's tags show, and the tag becomes the one
    // the group remembers.
    lsbGroups->setCurrentRow(GroupRowOf(group));
    lsbTags->setCurrentRow(TagRowOf(tag));
    ChoiceShift = Shift;
    accept();
}

void TfrmTags::btnOkClick()
{
    if (Searching())
        ChooseFoundTag(std::nullopt);
    else
        accept();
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
    // Only the toolbar's editing buttons: the context menu offers every command in both modes.
    for (QAction *button : std::as_const(EditButtons))
        button->setEnabled(Options.ShowEmptyItems);
}

void TfrmTags::SetFindNextEnabled(bool Enabled)
{
    tbtFindNext->setEnabled(Enabled);
}

void TfrmTags::Focus(FocusList List)
{
    (List == FocusList::Tags ? lsbTags : lsbGroups)->setFocus();
}

void TfrmTags::RefreshPanes()
{
    UpdateHint();
    UpdatePreview();
}

void TfrmTags::RefillGroupList()
{
    FillGroupList();
    SelectRow(lsbGroups, -1);
}

void TfrmTags::DropEmptiedTag()
{
    FillTagList();
    SelectRow(lsbTags, 0);
    if (lsbTags->count() != 0)
        return;
    {
        const QSignalBlocker quiet(lsbGroups);
        delete lsbGroups->takeItem(lsbGroups->currentRow());
    }
    SelectRow(lsbGroups, 0);
    FillTagList();
}

void TfrmTags::RewriteGroupRow(QChar GroupKey)
{
    RewriteLines(lsbGroups, [&](QStringList &Lines) {
        Library.UpdateGroupItem(Lines, GroupKey, Options.ShowEmptyItems);
    });
}

void TfrmTags::RewriteTagRow(QChar GroupKey, QChar TagKey)
{
    RewriteLines(lsbTags, [&](QStringList &Lines) {
        Library.UpdateTagItem(Lines, GroupKey, TagKey, Options.ShowEmptyItems,
                              Options.TagLabels == tlTags);
    });
}

void TfrmTags::ShowNewLibrary()
{
    FillGroupList();
    SelectRow(lsbGroups, 0);
    FillTagList();
    UpdateHint();
    UpdatePreview();
}

void TfrmTags::StorePlacement() const
{
    // Before its first showing the window has no real place or size of its own.
    if (!LaidOut)
        return;
    const QRect bounds = geometry();
    Options.WindowLeft = bounds.left();
    Options.WindowTop = bounds.top();
    Options.WindowWidth = bounds.width();
    Options.WindowHeight = bounds.height();
    Options.TagSplit = lsbGroups->width();
    // A hidden pane keeps the height it was given.
    if (memHint->isVisible())
        Options.HintSplit = memHint->height();
    if (memPreview->isVisible())
        Options.PreviewSplit = memPreview->height();
}

void TfrmTags::RestorePlacement()
{
    // Each value on its own: a stored width without a stored position is still applied, and
    // without a stored position the window is centred on the screen.
    const QRect bounds = geometry();
    const bool placed = Options.WindowLeft != -1 || Options.WindowTop != -1;
    const QRect stored(Options.WindowLeft != -1 ? Options.WindowLeft : bounds.left(),
                       Options.WindowTop != -1 ? Options.WindowTop : bounds.top(),
                       Options.WindowWidth != -1 ? Options.WindowWidth : bounds.width(),
                       Options.WindowHeight != -1 ? Options.WindowHeight : bounds.height());
    // Places are kept in the desktop's scaled pixels: one stored at another scale (the desktop's
    // DPI has changed since) or on a screen that is gone would put the picker partly off the
    // screen, where the window manager pushes it against an edge; it is centred instead.
    const QScreen *home = QGuiApplication::screenAt(stored.center());
    if (placed && home && home->availableGeometry().contains(stored)) {
        setGeometry(stored);
    } else {
        if (placed)
            qCInfo(lcUi, "the stored place of the picker is off the screen: it is centred");
        QSize size = stored.size();
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            // Centred here rather than by the dialog's own guess at the window frame, which at
            // a desktop scale of 2 puts the picker against the top of the screen.
            const QRect area = screen->availableGeometry();
            QRect centred(QPoint(), size.boundedTo(area.size()));
            centred.moveCenter(area.center());
            setGeometry(centred);
        } else {
            resize(size);
        }
    }
    // The splitters share out their sizes anew when the window gets its real size.
    if (LaidOut)
        ApplyPaneSizes();
}

void TfrmTags::ApplyPaneSizes()
{
    if (Options.TagSplit != -1) {
        const QList<int> sizes = splLists->sizes();
        splLists->setSizes({Options.TagSplit, sizes.value(0) + sizes.value(1) - Options.TagSplit});
    }
    QList<int> panes = splPanes->sizes();
    const int total = panes.value(0) + panes.value(1) + panes.value(2);
    if (Options.HintSplit != -1)
        panes[1] = Options.HintSplit;
    if (Options.PreviewSplit != -1)
        panes[2] = Options.PreviewSplit;
    panes[0] = std::max(0, total - panes[1] - panes[2]);
    splPanes->setSizes(panes);
}

void TfrmTags::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    if (LaidOut)
        return;
    // The layout has given the splitters their real sizes now; the stored ones go on top.
    LaidOut = true;
    ApplyPaneSizes();
}

void TfrmTags::BringToFront()
{
    // A dialog opened from the picker stays above it.
    QWidget *front = QApplication::activeModalWidget();
    if (!front)
        front = this;
    front->raise();
    front->activateWindow();
}

bool TfrmTags::CloseAsCancel()
{
    if (!isVisible())
        return false;
    const QWidget *front = QApplication::activeModalWidget();
    if (front && front != this)
        return false;
    reject();
    return true;
}

bool TfrmTags::RunModal(FocusList List)
{
    ChoiceShift.reset();
    CloseSearch();
    {
        const QSignalBlocker quiet(tbtHideEmpty);
        tbtHideEmpty->setChecked(!Options.ShowEmptyItems);
    }
    FillTagList();
    ArrangePanes();
    show();
    raise();
    activateWindow();
    Focus(List);
    UpdateHint();
    UpdatePreview();
    return exec() == QDialog::Accepted;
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
        if (!CurrentTagKey().isNull())
            group->SelectedTag = CurrentTagKey();
    }
    UpdateHint();
    UpdatePreview();
}

void TfrmTags::tbtHideEmptyClick()
{
    Options.ShowEmptyItems = !tbtHideEmpty->isChecked();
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
    const Qt::KeyboardModifiers modifiers =
        Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        other->setFocus();
        return true;
    }
    // By the character, so it works on layouts where "/" is a shifted key.
    if (Event->text() == u"/" && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        OpenSearch();
        return true;
    }
    // The main keyboard's digit and letter keys, by the key itself: Shift+0 is still 0.
    quint16 virtualKey = Keys.VirtualKeyOfScanCode(Event->nativeScanCode());
    if (virtualKey == 0 && !(Event->modifiers() & Qt::KeypadModifier) &&
        ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)))
        virtualKey = static_cast<quint16>(key);
    const bool slotKey =
        (virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z');
    if (slotKey && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar typed = QChar(char16_t(virtualKey));
        if (List == lsbGroups) {
            lsbTags->setFocus();
            const int row = GroupRowOf(typed);
            if (lsbGroups->count() > 0 && lsbGroups->item(row)->text().startsWith(typed))
                lsbGroups->setCurrentRow(row); // the user's selection: rebuilds the tag list
        } else {
            const int row = TagRowOf(typed);
            if (lsbTags->count() > 0 && lsbTags->item(row)->text().startsWith(typed))
                lsbTags->setCurrentRow(row);
            ChoiceShift = (modifiers & Qt::ShiftModifier) != 0;
            accept();
        }
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (modifiers == Qt::NoModifier ||
            (List == lsbTags && (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) &&
             !(modifiers & Qt::AltModifier))) {
            ChoiceShift = (modifiers & Qt::ShiftModifier) != 0;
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
        // Not the user's selection: it raises no selection-change handling.
        const QSignalBlocker quiet(List);
        QListWidgetItem *item = List->itemAt(Event->position().toPoint());
        List->setCurrentItem(item); // none below the last row
        if (!item)
            List->clearSelection();
    }
}

bool TfrmTags::eventFilter(QObject *Watched, QEvent *Event)
{
    for (TTabListBox *list : {lsbGroups, lsbTags}) {
        if (Watched == list && Event->type() == QEvent::KeyPress) {
            if (lsbKeyDown(list, static_cast<QKeyEvent *>(Event)))
                return true;
        } else if (Watched == list && Event->type() == QEvent::FocusIn) {
            UpdatePreview();
        } else if (Watched == list->viewport()) {
            if (Event->type() == QEvent::MouseButtonPress) {
                lsbMouseDown(list, static_cast<QMouseEvent *>(Event));
                if (static_cast<QMouseEvent *>(Event)->button() == Qt::RightButton)
                    return true;
            } else if (Event->type() == QEvent::MouseButtonRelease) {
                if (list == lsbGroups)
                    FillTagList();
                // A right press selects without the selection handling: the preview follows
                // here, so it never shows another tag than the one OK would insert.
                UpdateHint();
                UpdatePreview();
                const auto *mouse = static_cast<QMouseEvent *>(Event);
                if (mouse->button() == Qt::RightButton)
                    pmnLists->popup(mouse->globalPosition().toPoint());
            }
        } else if (Watched == list && Event->type() == QEvent::ContextMenu &&
                   static_cast<QContextMenuEvent *>(Event)->reason() ==
                       QContextMenuEvent::Keyboard) {
            // The Menu key opens the menu at the selected row.
            const QListWidgetItem *item = list->currentItem();
            const QPoint at = item ? list->visualItemRect(item).center() : QPoint(0, 0);
            pmnLists->popup(list->viewport()->mapToGlobal(at));
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TfrmTags::keyPressEvent(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Shift)
        UpdatePreview();
    THelpedDialog::keyPressEvent(Event);
}

void TfrmTags::keyReleaseEvent(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Shift)
        UpdatePreview();
    QDialog::keyReleaseEvent(Event);
}
