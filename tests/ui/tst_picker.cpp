// SPDX-License-Identifier: GPL-3.0-or-later
// The picker's lists, panes and keys, on the offscreen platform with a fake keyboard.
#include "PickerParts.h"
#include "core/Settings.h"
#include "core/TTags.h"
#include "platform/KeyEvent.h"
#include "platform/fake/FakeKeyboard.h"
#include "ui/picker/TTabListBox.h"
#include "ui/picker/TfrmTags.h"
#include "ui/picker/ToolbarPictures.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;

// Runs the picker window with simulated clicks and keys, then compares its lists, panes, dialog
// result and stored settings with expected values. Qt Test calls init before each test function
// and each data row, so a test starts from a freshly filled Library, default Options, a
// FakeKeyboard with nothing held and a new Picker. The picker works on these same objects: tests
// change Library, Options or Keys and then look for the effect in the window, or press something
// and look for the effect in Options and Library. Options that shape the rows have to be set
// before Show, which fills the lists and brings the window up for focus and mouse events.
class tst_Picker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void groupLinesShowEveryGroup();
    void tagLabels_data();
    void tagLabels();
    void hideEmptyItemsKeepsAGroupSelected();
    void clickedRowRefreshesThePanes_data();
    void clickedRowRefreshesThePanes();
    void clickedTagIsRemembered();
    void arrowsOnlySwitchLists();
    void onlyTheFocusedListShowsTheActiveHighlight();
    void groupKeyThenTagKeyPicks_data();
    void groupKeyThenTagKeyPicks();
    void enterWithModifiers_data();
    void enterWithModifiers();
    void shiftOnTheTagKeyIsKept();
    void previewFollowsShift();
    void previewSaysWhenTheTagComesOff_data();
    void previewSaysWhenTheTagComesOff();
    void panesHideAndShow();
    void searchAsYouType_data();
    void searchAsYouType();
    void searchShowsTheFoundTag();
    void searchWithoutMatchSaysSo();
    void helpContexts();
    void rightClickBelowTheRowsSelectsNothing();
    void placementValuesApplyOneByOne();
    void storedPlaceOffTheScreenIsCentred_data();
    void storedPlaceOffTheScreenIsCentred();
    void ownPicturesStandOutOnALightToolbar();

private:
    void Show();

    TTags Library;
    Settings Options;
    // What counts as held down is set here by the test, apart from the key events that QTest
    // sends. A test about Shift has to keep the two in step.
    FakeKeyboard Keys;
    // Filled by the callback that init hands to the picker, in the order in which help was asked
    // for.
    QList<int> HelpOpened;
    // Declared last so that it is destroyed first: members go in reverse order, and the picker is
    // gone before the Library, Options and Keys it was built on.
    std::unique_ptr<TfrmTags> Picker;
};

// Three groups cover the cases the tests need: group 0 with a tag-mode and a text-mode tag, group
// L with two tags and no hints, and group 5 with a name but no tags. Several tests count rows or
// search hits, so a name, hint or tag added here can change their expected values.
void tst_Picker::init()
{
    Library = TTags();
    // Taken after Library is replaced, since the reference points into its present contents.
    TTagGroup &text = *Library.GroupByKey(u'0');
    text.Name = QStringLiteral("Text");
    text.Hint = QStringLiteral("Text styles");
    TTag &bold = *text.TagByKey(u'B');
    bold.Name = QStringLiteral("Bold");
    bold.Hint = QStringLiteral("Strong importance");
    bold.HtmlTag = QStringLiteral("STRONG");
    // HtmlTag stays unset, so this tag's row shows its name even when rows are labelled by tag.
    // The line break that ends TextBefore is expected to be absent from the preview while Shift is
    // up.
    TTag &para = *text.TagByKey(u'P');
    para.Mode = tmText;
    para.Name = QStringLiteral("Paragraph");
    para.TextBefore = QStringLiteral("<p>\r\n");
    para.TextAfter = QStringLiteral("</p>");
    TTagGroup &lists = *Library.GroupByKey(u'L');
    lists.Name = QStringLiteral("Lists");
    lists.TagByKey(u'1')->Name = QStringLiteral("Item");
    lists.TagByKey(u'1')->HtmlTag = QStringLiteral("li");
    lists.TagByKey(u'2')->Name = QStringLiteral("Ordered");
    lists.TagByKey(u'2')->HtmlTag = QStringLiteral("ol");
    // Has a name and yet counts as empty: it loses its row when empty items are hidden, and the
    // search does not find it.
    Library.GroupByKey(u'5')->Name = QStringLiteral("Named but empty");

    Options = Settings();
    Keys = FakeKeyboard();
    HelpOpened.clear();
    // The new picker is built before the assignment destroys the old one. That works because the
    // lines above assign to the same member objects instead of moving them elsewhere, so both
    // pickers refer to live objects.
    Picker = std::make_unique<TfrmTags>(Library, Options, Keys, QStringLiteral("\n"),
                                        [this](int Context) { HelpOpened << Context; });
}

// Brings the picker to the state the tests expect: group 0 current, its tags listed, the window
// exposed and the focus in the group list. The group is selected before the tag list is filled,
// because the tags shown are those of the current group. Focus is set after the window is up, and
// the panes are refreshed last so that they match the final selection.
void tst_Picker::Show()
{
    Picker->FillGroupList();
    Picker->SelectGroup(u'0');
    Picker->FillTagList();
    Picker->show();
    QVERIFY(QTest::qWaitForWindowExposed(Picker.get()));
    GroupList(*Picker)->setFocus();
    Picker->RefreshPanes();
}

void tst_Picker::groupLinesShowEveryGroup()
{
    Show();
    // One row for each key, 0 to 9 and A to Z: 10 + 26 = 36, so row 35 is Z. A group without a
    // name still has its key and the tab.
    QCOMPARE(GroupList(*Picker)->count(), 36);
    QCOMPARE(GroupList(*Picker)->item(0)->text(), QStringLiteral("0\tText"));
    QCOMPARE(GroupList(*Picker)->item(1)->text(), QStringLiteral("1\t"));
    QCOMPARE(GroupList(*Picker)->item(35)->text(), QStringLiteral("Z\t"));
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'0'));
    QCOMPARE(HintPane(*Picker)->toPlainText(), QStringLiteral("Text styles"));
}

// The paragraph row is the same in both cases because that tag has no HtmlTag to show, so
// labelling by tag falls back to its name.
void tst_Picker::tagLabels_data()
{
    QTest::addColumn<int>("labels");
    QTest::addColumn<QString>("bold");
    QTest::addColumn<QString>("paragraph");
    QTest::newRow("by tag") << int(tlTags) << "B\tSTRONG"
                            << "P\tParagraph";
    QTest::newRow("by name") << int(tlNames) << "B\tBold"
                             << "P\tParagraph";
}

void tst_Picker::tagLabels()
{
    QFETCH(int, labels);
    QFETCH(QString, bold);
    QFETCH(QString, paragraph);
    // Set before Show, since the row texts are made when the tag list is filled.
    Options.TagLabels = labels;
    Show();
    QCOMPARE(TagList(*Picker)->item(Picker->TagRowOf(u'B'))->text(), bold);
    QCOMPARE(TagList(*Picker)->item(Picker->TagRowOf(u'P'))->text(), paragraph);
}

void tst_Picker::hideEmptyItemsKeepsAGroupSelected()
{
    Show();
    // An empty group is current when empty items are hidden.
    GroupList(*Picker)->setCurrentRow(5);
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'5'));
    // The action itself flips Options.ShowEmptyItems; the test never writes that option.
    PickerAction(*Picker, u"tbtHideEmpty"_s)->trigger();

    QVERIFY(!Options.ShowEmptyItems);
    // Groups 0 and L remain. Group 5 goes in spite of its name, because it has no filled tag, and
    // the selection it held moves to the first row, group 0.
    QCOMPARE(GroupList(*Picker)->count(), 2);
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'0'));
    QCOMPARE(TagList(*Picker)->count(), 2);
    QCOMPARE(TagList(*Picker)->item(0)->text(), QStringLiteral("B\tBold"));

    PickerAction(*Picker, u"tbtHideEmpty"_s)->trigger();
    QVERIFY(Options.ShowEmptyItems);
    QCOMPARE(GroupList(*Picker)->count(), 36);
    // Showing the empty rows again does not bring back group 5: the selection stays where hiding
    // had put it.
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'0'));
}

namespace {

// Presses and releases a mouse button on the row of that slot, as a user's hand does.
void ClickRow(TTabListBox *List, QChar Key, Qt::MouseButton Button)
{
    // A row's text starts with its key, followed by a tab and the label, so the first character is
    // enough to find the slot.
    for (int row = 0; row < List->count(); ++row) {
        if (List->item(row)->text().startsWith(Key)) {
            const QPoint center = List->visualItemRect(List->item(row)).center();
            // visualItemRect gives viewport coordinates, so the click goes to the viewport and not
            // to the list widget, whose frame would shift the point.
            QTest::mouseClick(List->viewport(), Button, {}, center);
            return;
        }
    }
    QFAIL("no row of that slot");
}

} // namespace

void tst_Picker::clickedRowRefreshesThePanes_data()
{
    QTest::addColumn<bool>("inGroups");
    QTest::addColumn<int>("button");
    QTest::addColumn<QChar>("slot");
    QTest::addColumn<QChar>("group");
    QTest::addColumn<QChar>("tag");
    QTest::addColumn<QChar>("remembered"); // group 0's remembered tag afterwards
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("preview");
    // Stands in the preview where the selected text would go, between what the tag puts before and
    // after it.
    const QString marker = TfrmTags::SelectionMarker();
    QTest::newRow("left on a tag")
        << false << int(Qt::LeftButton) << QChar(u'B') << QChar(u'0') << QChar(u'B') << QChar(u'B')
        << "Strong importance" << QStringLiteral("<strong>") + marker + QStringLiteral("</strong>");
    QTest::newRow("left on a text tag")
        << false << int(Qt::LeftButton) << QChar(u'P') << QChar(u'0') << QChar(u'P') << QChar(u'P')
        << "" << QStringLiteral("<p>") + marker + QStringLiteral("</p>");
    // The menu's row, not the user's choice: shown, but not remembered.
    QTest::newRow("right on a tag")
        << false << int(Qt::RightButton) << QChar(u'B') << QChar(u'0') << QChar(u'B') << QChar(u'0')
        << "Strong importance" << QStringLiteral("<strong>") + marker + QStringLiteral("</strong>");
    // The hint and preview of the two group rows are placeholders: the test puts its own values in
    // when inGroups is true.
    QTest::newRow("left on a group") << true << int(Qt::LeftButton) << QChar(u'L') << QChar(u'L')
                                     << QChar(u'0') << QChar(u'0') << "" << QString();
    QTest::newRow("right on a group") << true << int(Qt::RightButton) << QChar(u'L') << QChar(u'L')
                                      << QChar(u'0') << QChar(u'0') << "" << QString();
}

void tst_Picker::clickedRowRefreshesThePanes()
{
    QFETCH(bool, inGroups);
    QFETCH(int, button);
    QFETCH(QChar, slot);
    QFETCH(QChar, group);
    QFETCH(QChar, tag);
    QFETCH(QChar, remembered);
    QFETCH(QString, hint);
    QFETCH(QString, preview);
    // Clicking group L shows the tag it remembers, which is still 0, and init leaves that slot
    // empty. Filling it with "ul" gives the preview something to show, so a pane left over from
    // group 0 would be noticed.
    Library.GroupByKey(u'L')->TagByKey(u'0')->HtmlTag = QStringLiteral("ul");
    Library.GroupByKey(u'L')->Hint = QStringLiteral("Lists and items");
    if (inGroups) {
        hint = QStringLiteral("Lists and items");
        preview = QStringLiteral("<ul>") + TfrmTags::SelectionMarker() + QStringLiteral("</ul>");
    }
    Show();
    ClickRow(inGroups ? GroupList(*Picker) : TagList(*Picker), slot, Qt::MouseButton(button));
    // A right click opens the list's menu, which is put away before the checks.
    ListMenu(*Picker)->hide();
    QCOMPARE(Picker->CurrentGroupKey(), group);
    QCOMPARE(Picker->CurrentTagKey(), tag);
    // Read from group 0 even when the click was in group L: choosing another group must leave the
    // remembered tag of group 0 alone.
    QCOMPARE(Library.GroupByKey(u'0')->SelectedTag, remembered);
    QCOMPARE(HintPane(*Picker)->toPlainText(), hint);
    QCOMPARE(PreviewPane(*Picker)->toPlainText(), preview);
}

// Follows the remembered tag through a round trip: P is clicked in group 0, group L then shows its
// own untouched memory, 0, and coming back to group 0 brings P up again.
void tst_Picker::clickedTagIsRemembered()
{
    Show();
    ClickRow(TagList(*Picker), u'P', Qt::LeftButton);
    ClickRow(GroupList(*Picker), u'L', Qt::LeftButton);
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'0'));
    ClickRow(GroupList(*Picker), u'0', Qt::LeftButton);
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'P'));

    // Selected by the program (as a tag hot key does), the remembered tag stays.
    Picker->SelectTag(u'B');
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'B'));
    QCOMPARE(Library.GroupByKey(u'0')->SelectedTag, QChar(u'P'));
}

namespace {

// The colour of the selected row as the list draws it, at the row's right end (no text there).
QColor SelectedRowColour(TTabListBox *List)
{
    // Needs a current row, as its item is used without a test for null.
    const QRect row = List->visualItemRect(List->currentItem());
    const QImage drawn = List->viewport()->grab().toImage();
    // Two pixels in from the right edge and halfway down the row, to miss both the edge and the
    // label.
    return drawn.pixelColor(row.right() - 2, row.center().y());
}

// Styles shade a selected row a little: near enough counts as the same colour.
bool Near(const QColor &One, const QColor &Other)
{
    // Adds up the differences of the three channels and compares strictly with 24: a shade 7 off
    // in each channel gives 21 and is near, one 8 off in each gives 24 and is not.
    return std::abs(One.red() - Other.red()) + std::abs(One.green() - Other.green()) +
               std::abs(One.blue() - Other.blue()) <
           24;
}

} // namespace

void tst_Picker::onlyTheFocusedListShowsTheActiveHighlight()
{
    Show();
    // Keyboard focus and the active highlight both depend on the window being the active one, so
    // the test waits for that before it looks at colours.
    Picker->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Picker.get()));
    TTabListBox *groups = GroupList(*Picker);
    TTabListBox *tags = TagList(*Picker);
    const QColor active = groups->palette().color(QPalette::Active, QPalette::Highlight);
    // Each list takes its turn with the focus, so both are checked lit and muted.
    for (TTabListBox *focused : {groups, tags}) {
        focused->setFocus();
        // Retries while events are processed, as the focus change may not have arrived at once.
        QTRY_VERIFY(focused->hasFocus());
        TTabListBox *other = focused == groups ? tags : groups;
        const QColor lit = SelectedRowColour(focused);
        QVERIFY2(Near(lit, active), qPrintable(lit.name()));
        const QColor muted = SelectedRowColour(other);
        // The muted row has to differ from two colours: from the active highlight, or both lists
        // would seem to have the focus, and from the list's background, or the selection would
        // vanish.
        QVERIFY2(!Near(muted, active), qPrintable(muted.name()));
        // Still a visible selection: not the list's own background.
        QVERIFY2(!Near(muted, other->palette().color(QPalette::Base)), qPrintable(muted.name()));
    }
}

void tst_Picker::arrowsOnlySwitchLists()
{
    Show();
    GroupList(*Picker)->setFocus();
    const QChar group = Picker->CurrentGroupKey();
    QTest::keyClick(GroupList(*Picker), Qt::Key_Right);
    QVERIFY(TagList(*Picker)->hasFocus());
    // Read after Right has moved the focus, so the comparison below covers the way back with Left.
    // The group is compared over both moves.
    const QChar tag = Picker->CurrentTagKey();
    QTest::keyClick(TagList(*Picker), Qt::Key_Left);
    QVERIFY(GroupList(*Picker)->hasFocus());
    QCOMPARE(Picker->CurrentGroupKey(), group);
    QCOMPARE(Picker->CurrentTagKey(), tag);
}

void tst_Picker::groupKeyThenTagKeyPicks_data()
{
    QTest::addColumn<bool>("hideEmpty");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("picked");

    QTest::newRow("group then tag") << false << "L2" << true << "L2";
    QTest::newRow("lower-case letters") << false << "lb" << true << "LB";
    QTest::newRow("empty slots hidden") << true << "l2" << true << "L2";
    // With empty slots hidden, group L has rows for 1 and 2. The remembered tag 0 has no row, so 1
    // is current; Z has no row either and leaves the selection there, but still closes the picker
    // with it.
    QTest::newRow("tag key with no row keeps the selection") << true << "LZ" << true << "L1";
    // A group key moves on to the tags without closing the picker. Empty slots are shown here, so
    // the current tag is the remembered one, 0.
    QTest::newRow("group key alone") << false << "L" << false << "L0";
}

void tst_Picker::groupKeyThenTagKeyPicks()
{
    QFETCH(bool, hideEmpty);
    QFETCH(QString, keys);
    QFETCH(bool, accepted);
    QFETCH(QString, picked);
    Options.ShowEmptyItems = !hideEmpty;
    Show();
    GroupList(*Picker)->setFocus();
    // The focused widget is looked up anew for each key, because the group key moves the focus to
    // the tag list. Sent to the group list, the second key of "L2" would choose group 2 instead of
    // tag 2.
    for (const QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    // A dialog that nobody has closed has the result 0, which equals Rejected, so the comparison
    // also serves the rows where the picker stays open.
    QCOMPARE(Picker->result() == QDialog::Accepted, accepted);
    QCOMPARE(QString(Picker->CurrentGroupKey()) + Picker->CurrentTagKey(), picked);
}

void tst_Picker::enterWithModifiers_data()
{
    QTest::addColumn<bool>("inTags");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("accepted");

    // The same key means different things in the two lists: with Shift or Ctrl, Enter does nothing
    // in the groups but chooses in the tags, where Alt is the modifier that stops it.
    QTest::newRow("groups, plain") << false << int(Qt::NoModifier) << true;
    QTest::newRow("groups, Shift") << false << int(Qt::ShiftModifier) << false;
    QTest::newRow("groups, Ctrl") << false << int(Qt::ControlModifier) << false;
    QTest::newRow("tags, Shift") << true << int(Qt::ShiftModifier) << true;
    QTest::newRow("tags, Ctrl") << true << int(Qt::ControlModifier) << true;
    QTest::newRow("tags, Alt") << true << int(Qt::AltModifier) << false;
}

void tst_Picker::enterWithModifiers()
{
    QFETCH(bool, inTags);
    QFETCH(int, modifiers);
    QFETCH(bool, accepted);
    Show();
    QWidget *list = inTags ? static_cast<QWidget *>(TagList(*Picker)) : GroupList(*Picker);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    // For an accepted key the optional must hold a value. Ctrl+Enter is expected to give false,
    // which is not the same as the empty optional left when no key chose.
    QCOMPARE(Picker->result() == QDialog::Accepted, accepted);
    // Shift as it was on the choosing key, for the line breaks of the insertion.
    if (accepted)
        QCOMPARE(Picker->ShiftAtChoice(), std::optional<bool>(modifiers & Qt::ShiftModifier));
}

void tst_Picker::shiftOnTheTagKeyIsKept()
{
    Show();
    TagList(*Picker)->setFocus();
    // Slot 2 of group 0 is empty, yet its key is accepted, because empty slots have rows by
    // default.
    QTest::keyClick(TagList(*Picker), '2', Qt::ShiftModifier);
    QCOMPARE(Picker->result(), int(QDialog::Accepted));
    QCOMPARE(Picker->ShiftAtChoice(), std::optional<bool>(true));
    Picker->hide();
    // OK clicked in the next showing: no key chose, the flow asks the keyboard.
    QTimer::singleShot(50, Picker.get(), [this] {
        QTest::mouseClick(Picker->findChild<QPushButton *>(u"btnOk"_s), Qt::LeftButton);
    });
    QVERIFY(Picker->RunModal(TfrmTags::FocusList::Tags));
    // Empty again, although the earlier showing had stored true: the value must not carry over
    // from one showing to the next.
    QCOMPARE(Picker->ShiftAtChoice(), std::optional<bool>());
}

void tst_Picker::previewFollowsShift()
{
    Show();
    Picker->SelectTag(u'B');
    QCOMPARE(PreviewPane(*Picker)->toPlainText(),
             QStringLiteral("<strong>\u00B7\u00B7\u00B7</strong>"));
    // The held code is set before the press is sent, so that a preview redrawn on the event
    // already finds it. The release below keeps the same order.
    Keys.Held.insert(0x10);
    QTest::keyPress(TagList(*Picker), Qt::Key_Shift);
    // With Shift a line break follows the opening tag, another stands before the closing tag and a
    // third comes after it.
    QCOMPARE(PreviewPane(*Picker)->toPlainText(),
             QStringLiteral("<strong>\n\u00B7\u00B7\u00B7\n</strong>\n"));
    Keys.Held.remove(0x10);
    QTest::keyRelease(TagList(*Picker), Qt::Key_Shift);
    QCOMPARE(PreviewPane(*Picker)->toPlainText(),
             QStringLiteral("<strong>\u00B7\u00B7\u00B7</strong>"));
}

void tst_Picker::previewSaysWhenTheTagComesOff_data()
{
    QTest::addColumn<std::optional<QString>>("selection");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("optionOn");
    QTest::addColumn<QChar>("tag");
    QTest::addColumn<bool>("comesOff");

    // Written in lower case, as the picker writes the tag, although init stores it as STRONG.
    const auto wrapped = std::optional<QString>(QStringLiteral("<strong>x</strong>"));
    QTest::newRow("wrapped in the tag") << wrapped << false << true << QChar(u'B') << true;
    QTest::newRow("option off") << wrapped << false << false << QChar(u'B') << false;
    QTest::newRow("another tag") << wrapped << false << true << QChar(u'P') << false;
    // With Shift held, wrapping would add line breaks. The selection has none, so it is not what
    // the tag would produce and the preview goes on showing a wrapping. The next row has the
    // breaks and does match.
    QTest::newRow("Shift held now") << wrapped << true << true << QChar(u'B') << false;
    QTest::newRow("wrapped with Shift, Shift held")
        << std::optional<QString>(QStringLiteral("<strong>\nx\n</strong>\n")) << true << true
        << QChar(u'B') << true;
    // No value means that the selection has not been read, which is a different case from an empty
    // string.
    QTest::newRow("selection not known yet")
        << std::optional<QString>() << false << true << QChar(u'B') << false;
}

void tst_Picker::previewSaysWhenTheTagComesOff()
{
    QFETCH(std::optional<QString>, selection);
    QFETCH(bool, shift);
    QFETCH(bool, optionOn);
    QFETCH(QChar, tag);
    QFETCH(bool, comesOff);
    Options.UnwrapWrapped = optionOn;
    // The option and the held key are in place before the first preview is read, so that the
    // wrapping recorded below is made under the same conditions as the later ones.
    if (shift)
        Keys.Held.insert(0x10);
    Show();
    Picker->SelectTag(tag);
    // The expected text is the picker's own preview from before it knew a selection, so the test
    // need not spell it out for every row. The marker check makes sure that this is a real
    // wrapping and not an empty pane.
    const QString wrapping = PreviewPane(*Picker)->toPlainText();
    QVERIFY(wrapping.contains(TfrmTags::SelectionMarker()));
    Picker->SetSelection(selection);
    // Read directly after SetSelection, with no call to RefreshPanes: setting the selection must
    // update the preview by itself.
    QCOMPARE(PreviewPane(*Picker)->toPlainText(), comesOff ? TfrmTags::UnwrapNotice() : wrapping);
    // The selection of a showing is forgotten when it ends.
    Picker->SetSelection(std::nullopt);
    Picker->SelectTag(tag);
    QCOMPARE(PreviewPane(*Picker)->toPlainText(), wrapping);
}

void tst_Picker::searchAsYouType_data()
{
    QTest::addColumn<QString>("typed");
    // The keys after the words: "Enter", "Shift+Enter", "Down Enter", "Escape", "OK".
    QTest::addColumn<QString>("then");
    // The rows found, as "G T" keys in their order.
    QTest::addColumn<QStringList>("found");
    // The picker closed with OK on this group and tag (none: it stayed open), and Shift.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("shift");

    QTest::newRow("Enter inserts the first") << "bold"
                                             << "Enter" << QStringList{u"0 B"_s} << "0B" << false;
    QTest::newRow("Shift+Enter, line breaks")
        << "item"
        << "Shift+Enter" << QStringList{u"L 1"_s} << "L1" << true;
    // "Ordered" starts with the letter, while Bold merely holds it, so L 2 comes ahead of 0 B
    // although group 0 is the earlier group. Down then moves to 0 B, and Enter takes that one.
    QTest::newRow("name start first; Down to the next")
        << "o"
        << "Down Enter" << QStringList{u"L 2"_s, u"0 B"_s} << "0B" << false;
    // Neither tag is called "lists"; both are found through the name of their group.
    QTest::newRow("group names count")
        << "lists"
        << "Enter" << QStringList{u"L 1"_s, u"L 2"_s} << "L1" << false;
    QTest::newRow("the OK button") << "ordered"
                                   << "OK" << QStringList{u"L 2"_s} << "L2" << false;
    QTest::newRow("nothing found: Enter does nothing") << "xyz"
                                                       << "Enter" << QStringList() << "" << false;
    QTest::newRow("Escape: back to the lists") << "bold"
                                               << "Escape" << QStringList{u"0 B"_s} << "" << false;
    // A group with a name but no filled tag is never found.
    QTest::newRow("empty slots never show") << "named"
                                            << "Enter" << QStringList() << "" << false;
}

void tst_Picker::searchAsYouType()
{
    QFETCH(QString, typed);
    QFETCH(QString, then);
    QFETCH(QStringList, found);
    QFETCH(QString, chosen);
    QFETCH(bool, shift);
    Show();
    // P is found by none of the searches in the table, so when nothing is chosen the checks at the
    // end can tell that the selection was left as it was.
    Picker->SelectTag(u'P');
    TagList(*Picker)->setFocus();
    QTest::keyClick(TagList(*Picker), Qt::Key_Slash, Qt::NoModifier);
    auto *line = Picker->findChild<QLineEdit *>(QStringLiteral("edtSearch"));
    auto *results = Picker->findChild<QTreeWidget *>(QStringLiteral("lsbResults"));
    // Both are looked up by object name; a renamed widget stops the test here, before a null
    // pointer is used.
    QVERIFY(line && results);
    QVERIFY(line->isVisible());
    QVERIFY(!GroupList(*Picker)->isVisible());
    QCOMPARE(QApplication::focusWidget(), line);
    QTest::keyClicks(line, typed);
    QStringList rows;
    for (int row = 0; row < results->topLevelItemCount(); ++row)
        rows << results->topLevelItem(row)->text(0);
    QCOMPARE(rows, found);
    // Splits at spaces, so "Down Enter" is two steps while "Shift+Enter" stays one. A word that
    // none of the branches names, such as plain "Enter", is sent as Return.
    for (const QString &key : then.split(u' ')) {
        if (key == u"OK")
            QTest::mouseClick(Picker->findChild<QPushButton *>(QStringLiteral("btnOk")),
                              Qt::LeftButton);
        else if (key == u"Shift+Enter")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
        else
            QTest::keyClick(QApplication::focusWidget(), key == u"Down"     ? Qt::Key_Down
                                                         : key == u"Escape" ? Qt::Key_Escape
                                                                            : Qt::Key_Return);
    }
    if (chosen.isEmpty()) {
        // Still open, and with Escape the lists back as they were, the focus where it was.
        QVERIFY(Picker->isVisible());
        if (then == u"Escape") {
            QVERIFY(GroupList(*Picker)->isVisible());
            QCOMPARE(QApplication::focusWidget(), TagList(*Picker));
        }
        QCOMPARE(Picker->CurrentGroupKey(), QChar(u'0'));
        QCOMPARE(Picker->CurrentTagKey(), QChar(u'P'));
        return;
    }
    QVERIFY(!Picker->isVisible());
    QCOMPARE(Picker->result(), int(QDialog::Accepted));
    QCOMPARE(QString(Picker->CurrentGroupKey()) + Picker->CurrentTagKey(), chosen);
    // A click on OK leaves the optional empty, since no key chose the tag. Enter stores whether
    // Shift was down with it.
    QCOMPARE(Picker->ShiftAtChoice(),
             then == u"OK" ? std::optional<bool>() : std::optional<bool>(shift));
    // Chosen as in the lists: the group remembers the tag.
    QCOMPARE(Library.GroupByKey(chosen[0])->SelectedTag, chosen[1]);
}

void tst_Picker::searchShowsTheFoundTag()
{
    Show();
    QTest::keyClick(GroupList(*Picker), Qt::Key_Slash, Qt::NoModifier);
    auto *line = Picker->findChild<QLineEdit *>(QStringLiteral("edtSearch"));
    QTest::keyClicks(line, QStringLiteral("i"));
    // The hint and the preview of the found tag in front, as Up and Down move.
    QCOMPARE(PreviewPane(*Picker)->toPlainText(), QStringLiteral("<li>\u00B7\u00B7\u00B7</li>"));
    // Bold holds an "i" in its hint, "Strong importance", and not in its name or its HTML tag, so
    // finding it here also shows that hints are searched. Item came first because its name starts
    // with the letter.
    QTest::keyClick(line, Qt::Key_Down);
    QCOMPARE(PreviewPane(*Picker)->toPlainText(),
             QStringLiteral("<strong>\u00B7\u00B7\u00B7</strong>"));
    QCOMPARE(HintPane(*Picker)->toPlainText(), QStringLiteral("Strong importance"));
    // A command of the toolbar works on the lists: the search closes first.
    PickerAction(*Picker, u"tbtFind"_s)->trigger();
    QVERIFY(GroupList(*Picker)->isVisible());
    QVERIFY(!line->isVisible());
    // The search is opened again so that the next showing has something to reset.
    QTest::keyClick(GroupList(*Picker), Qt::Key_Slash, Qt::NoModifier);
    // A picker shown anew starts on its lists.
    Picker->reject();
    // RunModal blocks until the dialog closes; the timer fires inside its event loop and rejects
    // it, which is why RunModal is expected to return false.
    QTimer::singleShot(0, Picker.get(), [this] { Picker->reject(); });
    QVERIFY(!Picker->RunModal(ActivationPicker::FocusList::Groups));
    QVERIFY(!line->isVisible() || GroupList(*Picker)->isVisible());
    QVERIFY(line->text().isEmpty());
}

void tst_Picker::searchWithoutMatchSaysSo()
{
    Show();
    QTest::keyClick(GroupList(*Picker), Qt::Key_Slash, Qt::NoModifier);
    auto *line = Picker->findChild<QLineEdit *>(QStringLiteral("edtSearch"));
    auto *results = Picker->findChild<QTreeWidget *>(QStringLiteral("lsbResults"));
    auto *none = Picker->findChild<QLabel *>(QStringLiteral("lblNoMatch"));
    QVERIFY(line && results && none);
    QVERIFY(!none->isVisible());
    QTest::keyClicks(line, QStringLiteral("zqx"));
    // In the list's place, and Enter answers: the words are selected, to be typed over.
    QVERIFY(none->isVisible());
    QVERIFY(!results->isVisible());
    QVERIFY(none->text().startsWith(u"No tag holds these words"_s));
    QTest::keyClick(line, Qt::Key_Return);
    QVERIFY(Picker->isVisible());
    QCOMPARE(line->selectedText(), u"zqx"_s);
    // Typing replaces the selected words, so the line now holds "stro", which finds Bold. Had
    // Enter left them unselected, the line would read "zqxstro" and find nothing.
    QTest::keyClicks(line, QStringLiteral("stro"));
    QVERIFY(results->isVisible());
    QVERIFY(!none->isVisible());
    QVERIFY(results->topLevelItemCount() > 0);
    // Words cleared away are no search that failed.
    line->clear();
    QVERIFY(!none->isVisible());
}

void tst_Picker::panesHideAndShow()
{
    // The window has to be up first: isVisible is false for a child of a hidden window, whatever
    // the options say.
    Show();
    Options.ShowHint = false;
    Options.ShowPreview = false;
    Picker->ArrangePanes();
    QVERIFY(!HintPane(*Picker)->isVisible());
    QVERIFY(!PreviewPane(*Picker)->isVisible());
    Options.ShowHint = true;
    Options.ShowPreview = true;
    Picker->ArrangePanes();
    QVERIFY(HintPane(*Picker)->isVisible());
    QVERIFY(PreviewPane(*Picker)->isVisible());
    // Stacked from the bottom up: the preview, then the hint above it.
    QVERIFY(HintPane(*Picker)->geometry().bottom() < PreviewPane(*Picker)->geometry().top());
}

void tst_Picker::helpContexts()
{
    Show();
    QTest::mouseClick(Picker->findChild<QPushButton *>(u"btnHelp"_s), Qt::LeftButton);
    TagList(*Picker)->setFocus();
    QTest::keyClick(TagList(*Picker), Qt::Key_F1);
    GroupList(*Picker)->setFocus();
    QTest::keyClick(GroupList(*Picker), Qt::Key_F1);
    // The contexts come in the order asked: the Help button, F1 in the tag list, then F1 in the
    // group list.
    QCOMPARE(HelpOpened, QList<int>({78, 86, 85}));
}

void tst_Picker::rightClickBelowTheRowsSelectsNothing()
{
    // With empty slots hidden, group 0 has two rows, which leaves blank space at the bottom of the
    // list to click on.
    Options.ShowEmptyItems = false;
    Show();
    TagList(*Picker)->setFocus();
    const QPoint below(10, TagList(*Picker)->viewport()->height() - 2);
    // A press without a release, as the selection already has to be dropped at the press. The null
    // QChar below stands for no current row.
    QTest::mousePress(TagList(*Picker)->viewport(), Qt::RightButton, {}, below);
    QCOMPARE(Picker->CurrentTagKey(), QChar());
    Picker->RefreshPanes();
    QCOMPARE(HintPane(*Picker)->toPlainText(), QString());
}

void tst_Picker::placementValuesApplyOneByOne()
{
    Show();
    const QRect designed = Picker->geometry();
    // Set alone, while the other placement values keep their defaults, to show that a missing
    // value does not keep a stored one from being used.
    Options.WindowWidth = 500;
    Picker->RestorePlacement();
    // The height is not stored: it stays; nor is the place: the window is centred.
    QCOMPARE(Picker->geometry().width(), 500);
    QCOMPARE(Picker->geometry().height(), designed.height());
    const QPoint offCentre =
        Picker->geometry().center() - Picker->screen()->availableGeometry().center();
    // Centring divides odd sizes by two, so a difference of up to two pixels is allowed.
    QVERIFY(std::abs(offCentre.x()) <= 2 && std::abs(offCentre.y()) <= 2);
    Picker->StorePlacement();
    QCOMPARE(Options.WindowWidth, 500);
    QCOMPARE(Options.TagSplit, GroupList(*Picker)->width());
}

void tst_Picker::storedPlaceOffTheScreenIsCentred_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<bool>("kept");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("on the screen")
        << QRect(screen.topLeft() + QPoint(20, 30), QSize(400, 330)) << true;
    // Centred at half the scale: twice as far right at the new one.
    QTest::newRow("stored at another scale")
        << QRect(screen.center() + QPoint(screen.width() / 4, 0), QSize(400, 330)) << false;
    QTest::newRow("on a screen that is gone")
        << QRect(screen.left() - 2000, screen.top() + 10, 400, 330) << false;
    QTest::newRow("larger than the screen")
        << QRect(screen.topLeft(), screen.size() + QSize(300, 300)) << false;
    // All four values at -1 stand for a window whose place was never stored.
    QTest::newRow("never placed") << QRect(-1, -1, -1, -1) << false;
}

void tst_Picker::storedPlaceOffTheScreenIsCentred()
{
    QFETCH(QRect, stored);
    QFETCH(bool, kept);
    Options.WindowLeft = stored.left();
    Options.WindowTop = stored.top();
    Options.WindowWidth = stored.width();
    Options.WindowHeight = stored.height();
    // Called before the window is first shown, so the test also covers that showing it leaves the
    // restored place alone.
    Picker->RestorePlacement();
    Show();
    const QRect screen = Picker->screen()->availableGeometry();
    const QRect placed = Picker->geometry();
    if (kept) {
        QCOMPARE(placed, stored);
        return;
    }
    // Whole on the screen, and centred on it, up and down as well as across.
    QVERIFY(placed.width() <= screen.width() && placed.height() <= screen.height());
    const QPoint offCentre = placed.center() - screen.center();
    QVERIFY2(std::abs(offCentre.x()) <= 2 && std::abs(offCentre.y()) <= 2,
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(placed.x())
                            .arg(placed.y())
                            .arg(placed.width())
                            .arg(placed.height())));
}

namespace {

// The relative luminance of an sRGB colour, from 0 for black to 1 for white. Each channel is made
// linear first and then weighted, green most. For the toolbar grey used below, 239/255 is about
// 0.937, which becomes about 0.863 in linear light; with three equal channels that is the result.
double Luminance(const QColor &Colour)
{
    const auto linear = [](double Channel) {
        return Channel <= 0.04045 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(Colour.redF()) + 0.7152 * linear(Colour.greenF()) +
           0.0722 * linear(Colour.blueF());
}

// How far a picture stands out from the toolbar behind it: the contrast ratio of its drawn
// pixels to the background, averaged with their coverage.
double MeanContrast(const QIcon &Picture, const QColor &Background)
{
    QImage drawn(18, 18, QImage::Format_ARGB32);
    // The background goes in first, so that half-transparent edges blend with it as they do on the
    // toolbar.
    drawn.fill(Background);
    QPainter painter(&drawn);
    Picture.paint(&painter, drawn.rect());
    // Ends the painting before the image is read.
    painter.end();
    // The drawn image is opaque all over and no longer tells where the picture is, so the coverage
    // comes from a second rendering on a transparent ground.
    const QImage coverage = Picture.pixmap(18, 18).toImage().convertToFormat(QImage::Format_ARGB32);
    const double back = Luminance(Background);
    double sum = 0;
    double weight = 0;
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 18; ++x) {
            const double alpha = coverage.pixelColor(x, y).alphaF();
            const double lit = Luminance(drawn.pixelColor(x, y));
            // The lighter value goes on top, so the ratio is at least 1 whether the picture is
            // darker or lighter than the toolbar. Weighting by alpha keeps the empty space around
            // a picture from pulling the average down to 1.
            sum += alpha * (std::max(lit, back) + 0.05) / (std::min(lit, back) + 0.05);
            weight += alpha;
        }
    }
    // A picture with no visible pixel gives 0 instead of a division by zero, and so fails the
    // limit in the test.
    return weight > 0 ? sum / weight : 0;
}

} // namespace

void tst_Picker::ownPicturesStandOutOnALightToolbar()
{
    const QColor toolbar(0xef, 0xef, 0xef);
    for (int index = 0; index < 14; ++index) {
        const double contrast = MeanContrast(OwnToolbarPicture(index), toolbar);
        // Save and Print reach about 5; under 3.6 a picture looks switched off beside them.
        QVERIFY2(contrast >= 3.6,
                 qPrintable(QStringLiteral("picture %1: %2").arg(index).arg(contrast)));
    }
}

QTEST_MAIN(tst_Picker)
#include "tst_picker.moc"
