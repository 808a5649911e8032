#pragma once

#include "app/DialogWithoutCancel.h"
#include "validate/KelvoraIndex.h"

#include <QRect>
#include <QSet>
#include <optional>

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QSqlTableModel;
class QTableView;

namespace halvane {

class Database;
class Operator;
class ReportPrinter;
struct Settings;

// The customer review window: the staged customers sorted by name in a grid
// where a cell edit or a row deletion goes straight to QB_Customers; Print
// List prints the customer list through the window's own report component.
// A customer whose name Kelvora already has, as Validate compares names, is
// shaded, so that it can be deleted before Export Customers adds it again.
// The window grows to show more rows; it closes only through OK.
class qbviewCust : public DialogWithoutCancel {
    Q_OBJECT

public:
    // Fails (DatabaseError) with the engine's text when QB_Customers cannot be read.
    qbviewCust(Database& staging, const Settings& settings, Operator& op, QWidget* parent);

    // Deletes the given rows of the grid from QB_Customers and shows the table anew.
    void deleteRows(QList<int> rows);

    // What the window changed in QB_Customers: "2 customers deleted, 1 customer edited."
    QString changesSummary() const;

protected:
    // Delete in the grid deletes the selected rows; choosing a cell chooses its row.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The designed controls by what they are for.
    struct Form {
        QTableView* customerGrid;
        QPushButton* okButton;
        QPushButton* printListButton;
        QLabel* kelvoraNote;
    };

    // Where the designed form put each control, which a larger window moves or stretches.
    struct DesignedPlaces {
        QSize form;
        QRect grid;
        QRect note;
        QRect okButton;
        QRect printListButton;
    };

    // Kelvora's customer number for a staged name; none when Kelvora lacks it or could not be read.
    std::optional<qint64> kelvoraNumber(const QString& name) const;
    void readKelvoraCustomers(const Settings& settings);
    void showKelvoraNote();

    void setUpGrid();
    void fitColumns();
    void showRowMenu(const QPoint& position);
    void reportRefusal();
    // The hidden key of the model's row.
    qint64 customerKey(int row) const;

    Form m_form{};
    DesignedPlaces m_designed{};
    std::optional<CustomerIndex> m_kelvoraCustomers;
    QString m_kelvoraUnread; // why Kelvora's customers could not be read
    qsizetype m_deleted = 0;
    QSet<qint64> m_edited; // the keys of the customers edited and still staged
    QSqlTableModel* m_customers;
    QSortFilterProxyModel* m_shown; // m_customers in the order of the printed lists
    ReportPrinter* m_report;
    Operator& m_op;
};

} // namespace halvane
