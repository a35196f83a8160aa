// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTreeWidget;
class TTags;
class TagSearch;

// The picker's search as you type: a line for the words and the tags found, best first, each
// with its group and tag keys, name and hint, or in the list's place a line saying that no tag
// holds the words. A passive view: it tells the picker which tag was chosen (Enter, Shift+Enter,
// a double click) and when the user left it (Escape).
class TagSearchPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TagSearchPanel(QWidget *Parent = nullptr);
    ~TagSearchPanel() override;

    // Starts a search over the library as it is now, with an empty line in focus.
    void Start(const TTags &Library);
    // Forgets the search.
    void Stop();
    // The found tag that is current; null keys when there is none.
    QChar CurrentGroupKey() const;
    QChar CurrentTagKey() const;

    QLineEdit *edtSearch;
    QTreeWidget *lsbResults;
    QLabel *lblNoMatch;

Q_SIGNALS:
    // Shift is that of the choosing key; nothing when no key chose (a double click).
    void Chosen(std::optional<bool> Shift);
    void Left();
    // Another found tag became current, or none.
    void CurrentChanged();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void ShowHits();
    bool KeyDown(QObject *From, QKeyEvent *Event);

    QStackedWidget *pnlResults;
    const TTags *Library = nullptr;
    std::unique_ptr<TagSearch> Search;
};
