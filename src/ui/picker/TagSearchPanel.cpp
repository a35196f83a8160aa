// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picker/TagSearchPanel.h"

#include "core/TTags.h"
#include "core/TagSearch.h"
#include "core/TextUtil.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Turns typed words into a list of matching tags and reports what the user does with it through
// signals. Start builds a TagSearch over the library; from then on a change of the line's text
// runs ShowHits, which refills the list and makes the first hit current. The rows carry their
// group and tag keys as item data, which the picker reads back through CurrentGroupKey and
// CurrentTagKey. Key presses in the line and in the list go through eventFilter to KeyDown before
// the widgets see them. Search and Library are set and dropped together, and without a Search the
// list stays empty.
constexpr int GroupRole = Qt::UserRole;
constexpr int TagRole = Qt::UserRole + 1;

} // namespace

TagSearchPanel::TagSearchPanel(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("pnlSearch"));
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setPlaceholderText(
        QStringLiteral("Find a tag: type words, Enter inserts, Esc returns"));
    edtSearch->setClearButtonEnabled(true);
    lsbResults = new QTreeWidget(this);
    lsbResults->setObjectName(QStringLiteral("lsbResults"));
    lsbResults->setColumnCount(3);
    lsbResults->setHeaderLabels(
        {QStringLiteral("Keys"), QStringLiteral("Name"), QStringLiteral("Hint")});
    lsbResults->setRootIsDecorated(false);
    lsbResults->setUniformRowHeights(true);
    lsbResults->setAllColumnsShowFocus(true);
    lsbResults->header()->setStretchLastSection(true);
    lblNoMatch = new QLabel(this);
    lblNoMatch->setObjectName(QStringLiteral("lblNoMatch"));
    lblNoMatch->setAlignment(Qt::AlignCenter);
    lblNoMatch->setWordWrap(true);
    lblNoMatch->setText(QStringLiteral(
        "No tag holds these words. Enter selects them to type others; Esc returns to the lists."));
    pnlResults = new QStackedWidget(this);
    pnlResults->addWidget(lsbResults);
    pnlResults->addWidget(lblNoMatch);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(edtSearch);
    layout->addWidget(pnlResults, 1);
    setFocusProxy(edtSearch);

    edtSearch->installEventFilter(this);
    lsbResults->installEventFilter(this);
    connect(edtSearch, &QLineEdit::textChanged, this, &TagSearchPanel::ShowHits);
    connect(lsbResults, &QTreeWidget::currentItemChanged, this, &TagSearchPanel::CurrentChanged);
    connect(lsbResults, &QTreeWidget::itemDoubleClicked, this,
            [this] { Q_EMIT Chosen(std::nullopt); });
}

// Defaulted here, where TagSearch is a complete type: the header only declares it, and the
// unique_ptr must be able to delete it.
TagSearchPanel::~TagSearchPanel() = default;

void TagSearchPanel::Start(const TTags &library)
{
    // Only a pointer is kept, so the library must live until Stop.
    Library = &library;
    Search = std::make_unique<TagSearch>(library);
    edtSearch->clear();
    // Clearing a line that is already empty raises no textChanged, so the list is refilled by
    // hand.
    ShowHits();
    edtSearch->setFocus();
}

void TagSearchPanel::Stop()
{
    // Dropped before the line is cleared: that may run ShowHits, which must then find no Search
    // and return.
    Search.reset();
    Library = nullptr;
    edtSearch->clear();
    lsbResults->clear();
    pnlResults->setCurrentWidget(lsbResults);
}

QChar TagSearchPanel::CurrentGroupKey() const
{
    const QTreeWidgetItem *item = lsbResults->currentItem();
    return item ? item->data(0, GroupRole).toChar() : QChar();
}

QChar TagSearchPanel::CurrentTagKey() const
{
    const QTreeWidgetItem *item = lsbResults->currentItem();
    return item ? item->data(0, TagRole).toChar() : QChar();
}

void TagSearchPanel::ShowHits()
{
    lsbResults->clear();
    if (!Search)
        return;
    const QList<TagSearch::Hit> hits = Search->Find(edtSearch->text());
    QList<QTreeWidgetItem *> items;
    items.reserve(hits.size());
    for (const TagSearch::Hit &hit : hits) {
        const TTag *tag = Library->TagByKey(hit.Group, hit.Tag);
        // The hint's first line: the rows stay one line high.
        const QString hint = SplitTextLines(tag->Hint).value(0).toString();
        // QString makes the + join text: group A with tag 3 shows as "A 3".
        auto *item = new QTreeWidgetItem({QString(hit.Group) + u' ' + hit.Tag, tag->Name, hint});
        item->setData(0, GroupRole, hit.Group);
        item->setData(0, TagRole, hit.Tag);
        items << item;
    }
    // The tree owns the items from here on.
    lsbResults->addTopLevelItems(items);
    if (!items.isEmpty())
        lsbResults->setCurrentItem(items.constFirst());
    // A line of blanks alone counts as empty and shows the empty list, not the message.
    const bool unmatched = items.isEmpty() && !edtSearch->text().trimmed().isEmpty();
    pnlResults->setCurrentWidget(unmatched ? static_cast<QWidget *>(lblNoMatch) : lsbResults);
    // Also covers an empty result, where no row becomes current to raise it.
    Q_EMIT CurrentChanged();
}

bool TagSearchPanel::eventFilter(QObject *Watched, QEvent *Event)
{
    if ((Watched == edtSearch || Watched == lsbResults) && Event->type() == QEvent::KeyPress)
        return KeyDown(Watched, static_cast<QKeyEvent *>(Event));
    return QWidget::eventFilter(Watched, Event);
}

bool TagSearchPanel::KeyDown(QObject *From, QKeyEvent *Event)
{
    const Qt::KeyboardModifiers modifiers =
        Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (Event->key()) {
    case Qt::Key_Escape:
        Q_EMIT Left();
        // Taken here, or Escape would go on to the dialog and cancel it.
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter chooses as Enter does, with Shift false; Alt+Enter chooses nothing.
        if (!(modifiers & Qt::AltModifier) && lsbResults->currentItem())
            Q_EMIT Chosen((modifiers & Qt::ShiftModifier) != 0);
        else if (pnlResults->currentWidget() == lblNoMatch) {
            // Nothing to insert: the words are selected, so the next ones replace them.
            edtSearch->setFocus();
            edtSearch->selectAll();
        }
        // Taken even when nothing was chosen, so that Enter does not also press the dialog's
        // default button.
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The line keeps the focus: the keys move through the tags found.
        if (From == edtSearch) {
            QKeyEvent moved(Event->type(), Event->key(), Event->modifiers());
            // The copy passes this filter again with the list as From, gets false below and so
            // reaches the list's own handling.
            QCoreApplication::sendEvent(lsbResults, &moved);
            return true;
        }
        return false;
    default:
        // Typing in the list goes on in the line.
        if (From == lsbResults && !Event->text().isEmpty() && Event->text()[0].isPrint()) {
            edtSearch->setFocus();
            edtSearch->insert(Event->text());
            return true;
        }
        return false;
    }
}
