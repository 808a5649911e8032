#pragma once

#include "app/DialogWithoutCancel.h"

class QPushButton;
class QSortFilterProxyModel;
class QSqlTableModel;
class QTableView;

namespace halvane {

class Database;
class Operator;
class ReportPrinter;

// The customer review window: the staged customers sorted by name in a grid
// where a cell edit or a row deletion goes straight to QB_Customers; Print
// List prints the customer list through the window's own report component.
// It closes only through OK.
class qbviewCust : public DialogWithoutCancel {
    Q_OBJECT

public:
    // Fails (DatabaseError) with the engine's text when QB_Customers cannot be read.
    qbviewCust(Database& staging, Operator& op, QWidget* parent);

    // Deletes the given rows of the grid from QB_Customers and shows the table anew.
    void deleteRows(QList<int> rows);

protected:
    // Delete in the grid deletes the rows selected whole, by their row selectors.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The designed controls by what they are for.
    struct Form {
        QTableView* customerGrid;
        QPushButton* okButton;
        QPushButton* printListButton;
    };

    void setUpGrid();
    void fitColumns();
    void showRowMenu(const QPoint& position);
    void reportRefusal();

    Form m_form{};
    QSqlTableModel* m_customers;
    QSortFilterProxyModel* m_shown; // m_customers in the order of the printed lists
    ReportPrinter* m_report;
    Operator& m_op;
};

} // namespace halvane
