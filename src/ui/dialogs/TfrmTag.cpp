// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TfrmTag.h"

#include "core/Settings.h"
#include "core/TTags.h"
#include "core/TextUtil.h"
#include "ui/messages/ModalRun.h"
#include "ui/widgets/BindingHint.h"
#include "ui/widgets/LimitedText.h"
#include "ui/widgets/RadioGroup.h"
#include "ui/widgets/THotKeyEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

// Edits one tag slot of the library, either as an HTML tag or as two blocks of text around the
// selection. Execute() looks the slot up, fills the controls, runs the dialog and writes the slot
// only after OK; showing the window selects the page for the mode and builds the first preview.
// Later edits of the tag fields rebuild the preview through their signals. done() stands between
// OK and the write, so a hot key that fails its check never reaches the library.
QPlainTextEdit *TextBlock(QWidget *Parent)
{
    auto *memo = new QPlainTextEdit(Parent);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next field, so it cannot be used to type a tab character into a block.
    memo->setTabChangesFocus(true);
    return memo;
}

// The memo's lines as the library keeps them: separated by CR LF.
QString MemoText(const QPlainTextEdit *Memo)
{
    // toPlainText() separates lines with a bare LF, so each one becomes exactly one CR LF and no
    // CR is doubled.
    return Memo->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

TfrmTag::TfrmTag(TTags &library, const Settings &options, const Keyboard &Keys, HelpOpener openHelp,
                 QWidget *Parent)
    : THelpedDialog(hcTag, std::move(openHelp), Parent), Library(library), Options(options)
{
    setObjectName(QStringLiteral("frmTag"));
    setWindowTitle(QStringLiteral("Tag Properties"));

    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtHint = new QLineEdit(this);
    edtHint->setObjectName(QStringLiteral("edtHint"));
    rgrMode = MakeRadioGroup(QStringLiteral("Mode"),
                             {QStringLiteral("HTML T&ag"), QStringLiteral("&Text Blocks")}, 2,
                             ModeButtons, this);
    rgrMode->setObjectName(QStringLiteral("rgrMode"));
    htkHotKey = THotKeyEdit::SlotHotKeyField(Keys, this);

    ntbProps = new QStackedWidget(this);
    ntbProps->setObjectName(QStringLiteral("ntbProps"));
    // The page has no parent yet; ntbProps takes ownership when the page is inserted below.
    auto *tagPage = new QWidget;
    tagPage->setObjectName(QStringLiteral("Tag"));
    // Tag texts and parameters have no limit of their own.
    edtTag = new QLineEdit(tagPage);
    // QLineEdit stops at 32767 characters by default. A longer stored text would be cut when
    // shown, and closing with OK would then write the cut text back.
    edtTag->setMaxLength(std::numeric_limits<int>::max());
    edtTag->setObjectName(QStringLiteral("edtTag"));
    chbClosed = new QCheckBox(QStringLiteral("&End tag"), tagPage);
    chbClosed->setObjectName(QStringLiteral("chbClosed"));
    edtParams = new QLineEdit(tagPage);
    edtParams->setObjectName(QStringLiteral("edtParams"));
    edtParams->setMaxLength(std::numeric_limits<int>::max());
    memPreview = TextBlock(tagPage);
    memPreview->setObjectName(QStringLiteral("memPreview"));
    memPreview->setReadOnly(true);
    auto *tagLayout = new QFormLayout(tagPage);
    auto *tagRow = new QHBoxLayout;
    tagRow->addWidget(edtTag, 1);
    tagRow->addWidget(chbClosed);
    tagLayout->addRow(LabelFor(QStringLiteral("&Tag"), edtTag), tagRow);
    tagLayout->addRow(LabelFor(QStringLiteral("&Parameters"), edtParams), edtParams);
    tagLayout->addRow(LabelFor(QStringLiteral("P&review"), memPreview), memPreview);

    auto *textPage = new QWidget;
    textPage->setObjectName(QStringLiteral("Text"));
    memTextBefore = TextBlock(textPage);
    memTextBefore->setObjectName(QStringLiteral("memTextBefore"));
    memTextAfter = TextBlock(textPage);
    memTextAfter->setObjectName(QStringLiteral("memTextAfter"));
    auto *textLayout = new QVBoxLayout(textPage);
    textLayout->addWidget(LabelFor(QStringLiteral("Text &before selected block"), memTextBefore));
    textLayout->addWidget(memTextBefore);
    textLayout->addWidget(LabelFor(QStringLiteral("Text &after selected block"), memTextAfter));
    textLayout->addWidget(memTextAfter);
    // Inserted in this order the pages get the indexes 0 and 1, which have to match pgTag and
    // pgText because rgrModeClick() switches by those values.
    ntbProps->insertWidget(pgTag, tagPage);
    ntbProps->insertWidget(pgText, textPage);

    // idClicked is sent for the user's clicks, not when code checks a button with setChecked(), so
    // FormShow() calls rgrModeClick() itself.
    connect(ModeButtons, &QButtonGroup::idClicked, this, &TfrmTag::rgrModeClick);
    connect(edtTag, &QLineEdit::textChanged, this, &TfrmTag::BuildPreview);
    connect(edtParams, &QLineEdit::textChanged, this, &TfrmTag::BuildPreview);
    connect(chbClosed, &QCheckBox::toggled, this, &TfrmTag::BuildPreview);
    QHBoxLayout *buttons = MakeButtonRow(btnHelp, btnOk, btnCancel);
    SetHelpContexts({{edtName, hcName},
                     {edtHint, hcHint},
                     {rgrMode, hcMode},
                     {edtTag, hcHtmlTag},
                     {chbClosed, hcClosed},
                     {edtParams, hcParams},
                     {memPreview, hcPreview},
                     {memTextBefore, hcTextBefore},
                     {memTextAfter, hcTextAfter},
                     {btnOk, hcOk},
                     {btnCancel, hcCancel},
                     {btnHelp, hcHelp}});

    auto *fields = new QFormLayout;
    fields->addRow(LabelFor(QStringLiteral("&Name"), edtName), edtName);
    fields->addRow(LabelFor(QStringLiteral("&Hint"), edtHint), edtHint);
    fields->addRow(rgrMode);
    fields->addRow(LabelFor(QStringLiteral("Hot &key"), htkHotKey), htkHotKey);
    lblBinding = new BindingHint(*htkHotKey, this);
    fields->addRow(QString(), lblBinding);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(ntbProps, 1);
    layout->addLayout(buttons);

    // Each call places its second widget right after its first, so the calls must run from start
    // to end of the chain. Both widgets must be in the same window, which is why this waits until
    // the pages are in ntbProps. Fields on the page that is not visible are skipped when tabbing.
    setTabOrder(edtName, edtHint);
    setTabOrder(edtHint, ModeButtons->button(tmTag));
    setTabOrder(ModeButtons->button(tmTag), ModeButtons->button(tmText));
    setTabOrder(ModeButtons->button(tmText), htkHotKey);
    setTabOrder(htkHotKey, edtTag);
    setTabOrder(edtTag, chbClosed);
    setTabOrder(chbClosed, edtParams);
    setTabOrder(edtParams, memPreview);
    setTabOrder(memPreview, memTextBefore);
    setTabOrder(memTextBefore, memTextAfter);
    setTabOrder(memTextAfter, btnHelp);
    setTabOrder(btnHelp, btnOk);
    setTabOrder(btnOk, btnCancel);
    resize(420, 400);
}

// The pointer to the slot is used again after the modal run, so nothing may remove or move that
// tag while the dialog is open. A stored mode other than tmTag opens as text blocks.
bool TfrmTag::Execute(QChar GroupKey, QChar TagKey)
{
    TTag *tag = Library.TagByKey(GroupKey, TagKey);
    if (!tag)
        return false;
    setWindowTitle(QStringLiteral("Tag Properties - %1 %2").arg(GroupKey, TagKey));
    SetLimitedText(edtName, tag->Name);
    SetLimitedText(edtHint, tag->Hint);
    lblBinding->SetTrigger(QStringLiteral("tag %1 %2").arg(GroupKey, TagKey), true);
    htkHotKey->SetHotKey(tag->HotKey);
    // Any mode other than text is an HTML tag.
    CheckRadioItem(ModeButtons, tag->Mode == tmTag ? tmTag : tmText);
    {
        // The preview is built once the fields are all filled.
        const QSignalBlocker quietTag(edtTag);
        // The blockers last until the closing brace. Without them each field filled could rebuild
        // the preview from a mix of this tag and the previous one; FormShow() does the first build
        // instead.
        const QSignalBlocker quietClosed(chbClosed);
        const QSignalBlocker quietParams(edtParams);
        edtTag->setText(tag->HtmlTag);
        chbClosed->setChecked(tag->Closed);
        edtParams->setText(tag->Params);
    }
    memTextBefore->setPlainText(DisplayText(tag->TextBefore));
    memTextAfter->setPlainText(DisplayText(tag->TextAfter));
    if (RunModal(*this) != QDialog::Accepted)
        return false;

    tag->Name = edtName->text();
    tag->Hint = edtHint->text();
    tag->HotKey = htkHotKey->HotKey();
    // A stored tag keeps only the fields of its mode.
    if (ModeButtons->checkedId() == tmText) {
        tag->Mode = tmText;
        tag->HtmlTag.clear();
        tag->Params.clear();
        // The end tag is not used for text blocks. Stored as true, it makes the End tag box start
        // checked if the slot is later turned into an HTML tag.
        tag->Closed = true;
        tag->TextBefore = MemoText(memTextBefore);
        tag->TextAfter = MemoText(memTextAfter);
    } else {
        tag->Mode = tmTag;
        tag->HtmlTag = edtTag->text();
        tag->Closed = chbClosed->isChecked();
        tag->Params = edtParams->text();
        tag->TextBefore.clear();
        tag->TextAfter.clear();
    }
    return true;
}

// Puts the opening tag on the first line and, if End tag is checked, the closing tag on the
// second. For the tag a with parameters href=x, the first line holds a, one space and href=x, and
// the second holds a slash and a. Without parameters the space is left out too. The letter case is
// applied to the finished text, so the fields keep what the user typed.
void TfrmTag::BuildPreview()
{
    // In text mode the preview is out of sight and may go stale; rgrModeClick() rebuilds it when
    // the tag page comes back.
    if (ModeButtons->checkedId() == tmText)
        return;
    QString preview = QStringLiteral("<") + edtTag->text();
    if (!edtParams->text().isEmpty())
        preview += u' ' + edtParams->text();
    preview += u'>';
    if (chbClosed->isChecked())
        preview += QStringLiteral("\r\n</") + edtTag->text() + u'>';
    memPreview->setPlainText(DisplayText(ApplyTagCase(preview, Options.TagCase)));
}

void TfrmTag::showEvent(QShowEvent *Event)
{
    FormShow();
    QDialog::showEvent(Event);
}

// Brings the page and preview in line with the values Execute() has set, since those changes were
// made with signals blocked or send no idClicked.
void TfrmTag::FormShow()
{
    edtName->selectAll();
    edtName->setFocus();
    rgrModeClick();
    BuildPreview();
}

void TfrmTag::rgrModeClick()
{
    // With no button checked the id is -1, which falls to the tag page.
    ntbProps->setCurrentIndex(ModeButtons->checkedId() == tmText ? pgText : pgTag);
    if (ntbProps->currentIndex() == pgTag)
        BuildPreview();
}

// The check runs only for Accepted, so Cancel and Esc can leave even with an unusable hot key.
// When it fails, QDialog::done() is not reached, the modal run goes on and Execute() has written
// nothing.
void TfrmTag::done(int Result)
{
    // Only OK checks the hot key; a refused one keeps the dialog open.
    if (Result != QDialog::Accepted || htkHotKey->ValidateForSlot())
        QDialog::done(Result);
}

void TfrmTag::ShowCompositorBindings(const HotKeys &Watch)
{
    lblBinding->Attach(Watch);
}
