#pragma once

#include "validate/KelvoraChoices.h"
#include "validate/UnmatchedKeys.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeView;
class QTreeWidget;

namespace halvane {

class Database;
class KelvoraChoiceModel;
struct Settings;

// Match Unmatched: the customers and items the staged lines name and
// Kelvora does not hold, each matched once by hand to a Kelvora record and
// remembered for every later validation; a second tab lists what is
// remembered, to forget. Made for the keyboard: Enter on an unmatched key
// goes to the search field, typing searches, Up and Down choose, Enter
// remembers and moves on to the next key. Only a Kelvora record the operator
// chose is remembered: the first a typed search finds, or one moved to or
// clicked; with none chosen Enter does nothing.
class qbMatch : public QDialog {
    Q_OBJECT

public:
    // Reads Kelvora's customers and items once; fails (DatabaseError) when
    // Kelvora's file or the staging file cannot be read.
    qbMatch(Database& staging, const Settings& settings, QWidget* parent);
    ~qbMatch() override;

    // What the window remembered and forgot: "2 matches made, 1 forgotten."
    QString changesSummary() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The designed controls by what they are for.
    struct Form {
        QTabWidget* tabs;
        QTreeWidget* customerList;
        QTreeWidget* itemList;
        QLabel* kelvoraLabel;
        QLineEdit* searchField;
        QTreeView* kelvoraList;
        QPushButton* rememberButton;
        QTreeWidget* rememberedList;
        QPushButton* forgetButton;
        QPushButton* closeButton;
    };

    QTreeWidget* listOf(MatchKind kind) const;
    const QList<UnmatchedKey>& keysOf(MatchKind kind) const;
    void showUnmatched();
    void showRemembered();
    void pick(MatchKind kind);
    void search();
    void moveChoice(int step);
    // The Kelvora record the operator chose and its row, or null and -1 while none is.
    int chosenRow() const;
    const KelvoraChoice* chosenChoice() const;
    void showWhetherChosen();
    void remember();
    void forget();

    Form m_form{};
    Database& m_staging;
    const Settings& m_settings;
    KelvoraChoices m_customers;
    KelvoraChoices m_items;
    KelvoraChoiceModel* m_choices;
    UnmatchedLists m_unmatched;
    QList<RememberedMatch> m_remembered; // as the Remembered tab lists them
    MatchKind m_picked = MatchKind::Customer;
    qsizetype m_made = 0;
    qsizetype m_forgotten = 0;
};

} // namespace halvane
