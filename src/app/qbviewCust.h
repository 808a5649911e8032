#pragma once

#include <QDialog>
#include <memory>

class QSortFilterProxyModel;
class QSqlTableModel;

namespace Ui {
class qbviewCust;
}

namespace halvane {

class Database;
class Operator;
class ReportPrinter;

// The customer review window: the staged customers sorted by name in a grid
// where a cell edit or a row deletion goes straight to QB_Customers; Print
// List prints the customer list through the window's own report component.
// It closes only through OK.
class qbviewCust : public QDialog {
    Q_OBJECT

public:
    // Fails (DatabaseError) with the engine's text when QB_Customers cannot be read.
    qbviewCust(Database& staging, Operator& op, QWidget* parent);
    ~qbviewCust() override;

    // Deletes the given rows of the grid from QB_Customers and shows the table anew.
    void deleteRows(QList<int> rows);

protected:
    // No button is the default or the cancel button.
    void keyPressEvent(QKeyEvent* event) override;
    // Delete in the grid deletes the rows selected whole, by their row selectors.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpGrid();
    void fitColumns();
    void showRowMenu(const QPoint& position);
    void reportRefusal();

    std::unique_ptr<Ui::qbviewCust> m_ui;
    QSqlTableModel* m_customers;
    QSortFilterProxyModel* m_shown; // m_customers in the order of the printed lists
    ReportPrinter* m_report;
    Operator& m_op;
};

} // namespace halvane
