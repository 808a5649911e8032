#include "app/qbviewCust.h"

#include "app/FormScale.h"
#include "core/CommandOutcome.h"
#include "core/Errors.h"
#include "core/ListOrder.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "data/Database.h"
#include "data/KelvoraStore.h"
#include "reports/EditLists.h"
#include "reports/ReportPrinter.h"
#include "ui_qbviewCust.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlTableModel>
#include <functional>

namespace halvane {

namespace {

const QString customerTable = QStringLiteral("QB_Customers");

struct GridColumn {
    QString name;
    QString caption;
};

const GridColumn gridColumns[] = {
    {QStringLiteral("c_name"), QStringLiteral("Name")},
    {QStringLiteral("c_address"), QStringLiteral("Primary Address")},
    {QStringLiteral("c_city"), QStringLiteral("City")},
    {QStringLiteral("c_state"), QStringLiteral("State")},
    {QStringLiteral("c_zip"), QStringLiteral("Zip")},
};

// Every change goes to the table at once. The grid drops a change the
// database refuses without a word, so the refusal is passed on.
class CustomerTable : public QSqlTableModel {
public:
    CustomerTable(const QSqlDatabase& database, QObject* parent, std::function<void()> refused,
                  std::function<void(int row)> edited)
        : QSqlTableModel(parent, database), m_refused(std::move(refused)),
          m_edited(std::move(edited))
    {
        setEditStrategy(OnFieldChange);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (QSqlTableModel::setData(index, value, role)) {
            if (role == Qt::EditRole)
                m_edited(index.row());
            return true;
        }
        if (role == Qt::EditRole)
            m_refused();
        return false;
    }

    // Every row at once: the grid's order is made here, not by the engine,
    // so a row still to be fetched would land out of place.
    bool select() override
    {
        if (!QSqlTableModel::select())
            return false;
        while (canFetchMore())
            fetchMore();
        return true;
    }

private:
    std::function<void()> m_refused;
    std::function<void(int row)> m_edited;
};

const QColor inKelvoraShade(0xff, 0xe2, 0xa8);

// The rows by one column in the order of the printed lists, a customer that
// Kelvora already has shaded.
class ListOrderModel : public QSortFilterProxyModel {
public:
    using KelvoraNumber = std::function<std::optional<qint64>(const QString& name)>;

    ListOrderModel(QObject* parent, KelvoraNumber kelvoraNumber)
        : QSortFilterProxyModel(parent), m_kelvoraNumber(std::move(kelvoraNumber))
    {
    }

    void setNameColumn(int column) { m_nameColumn = column; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::BackgroundRole && role != Qt::ToolTipRole)
            return QSortFilterProxyModel::data(index, role);
        const auto number = m_kelvoraNumber(
            QSortFilterProxyModel::data(index.siblingAtColumn(m_nameColumn), Qt::EditRole)
                .toString());
        if (!number)
            return QSortFilterProxyModel::data(index, role);
        if (role == Qt::BackgroundRole)
            return inKelvoraShade;
        return QStringLiteral("Already Kelvora customer %1: Export Customers would add it again. "
                              "Delete the row to leave it out.")
            .arg(*number);
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        return m_order.compare(left.data(Qt::EditRole), right.data(Qt::EditRole)) < 0;
    }

private:
    ListOrder m_order;
    KelvoraNumber m_kelvoraNumber;
    int m_nameColumn = 0;
};

} // namespace

qbviewCust::qbviewCust(Database& staging, const Settings& settings, Operator& op, QWidget* parent)
    : DialogWithoutCancel(parent), m_customers(new CustomerTable(
                                       staging.connection(), this, [this] { reportRefusal(); },
                                       [this](int row) { m_edited.insert(customerKey(row)); })),
      m_shown(
          new ListOrderModel(this, [this](const QString& name) { return kelvoraNumber(name); })),
      m_report(new ReportPrinter(this)), m_op(op)
{
    Ui::qbviewCust ui;
    ui.setupUi(this);
    m_form = {.customerGrid = ui.DBGrid1,
              .okButton = ui.Command1,
              .printListButton = ui.Command2,
              .kelvoraNote = ui.KelvoraNote};
    scaleFormToFont(this);
    setMinimumSize(size());
    m_designed = {size(), m_form.customerGrid->geometry(), m_form.kelvoraNote->geometry(),
                  m_form.okButton->geometry(), m_form.printListButton->geometry()};
    readKelvoraCustomers(settings);

    QStringList columns;
    for (const GridColumn& column : gridColumns)
        columns << column.name;
    staging.requireColumns(customerTable, columns);
    m_customers->setTable(customerTable);
    if (!m_customers->select())
        throw DatabaseError(m_customers->lastError().text());
    m_shown->setSourceModel(m_customers);
    static_cast<ListOrderModel*>(m_shown)->setNameColumn(
        m_customers->fieldIndex(QStringLiteral("c_name")));
    m_shown->sort(m_customers->fieldIndex(QStringLiteral("c_name")));
    setUpGrid();
    // An edit or a deletion can make a customer new to Kelvora, or one it has.
    connect(m_shown, &QAbstractItemModel::dataChanged, this, &qbviewCust::showKelvoraNote);
    connect(m_shown, &QAbstractItemModel::modelReset, this, &qbviewCust::showKelvoraNote);
    connect(m_shown, &QAbstractItemModel::rowsRemoved, this, &qbviewCust::showKelvoraNote);
    showKelvoraNote();

    connect(m_form.okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_form.printListButton, &QPushButton::clicked, this,
            [this] { printList(*m_report, m_op, customerListReport, QString()); });
}

void qbviewCust::readKelvoraCustomers(const Settings& settings)
{
    try {
        KelvoraStore kelvora(settings.PM_PATH);
        m_kelvoraCustomers.emplace(kelvora.database(), CustomerMatch::Name);
    } catch (const Failure& failure) {
        // The staged customers can still be reviewed; only the marks are missing.
        m_kelvoraUnread = failure.description();
    }
}

std::optional<qint64> qbviewCust::kelvoraNumber(const QString& name) const
{
    return m_kelvoraCustomers ? m_kelvoraCustomers->find(name) : std::nullopt;
}

void qbviewCust::showKelvoraNote()
{
    QLabel* note = m_form.kelvoraNote;
    if (!m_kelvoraCustomers) {
        note->setText(tr("Kelvora's customers could not be read, so none is marked: %1")
                          .arg(m_kelvoraUnread));
        // A long file name may run past the two lines the window gives the note.
        note->setToolTip(note->text());
        return;
    }
    const int nameColumn = m_customers->fieldIndex(QStringLiteral("c_name"));
    int known = 0;
    for (int row = 0; row < m_customers->rowCount(); ++row) {
        if (kelvoraNumber(m_customers->index(row, nameColumn).data(Qt::EditRole).toString()))
            ++known;
    }
    if (known == 0)
        note->clear();
    else if (known == 1)
        note->setText(tr("1 shaded customer is already in Kelvora: delete it before Export "
                         "Customers adds it again."));
    else
        note->setText(tr("%1 shaded customers are already in Kelvora: delete them before Export "
                         "Customers adds them again.")
                          .arg(known));
}

void qbviewCust::resizeEvent(QResizeEvent* event)
{
    DialogWithoutCancel::resizeEvent(event);
    if (m_designed.form.isEmpty())
        return;
    // The grid takes what the window grows by; the rest keeps its place below it.
    const QSize grown = size() - m_designed.form;
    m_form.customerGrid->setGeometry(m_designed.grid.adjusted(0, 0, grown.width(), grown.height()));
    m_form.kelvoraNote->setGeometry(
        m_designed.note.adjusted(0, grown.height(), grown.width(), grown.height()));
    const QPoint buttonsMove(grown.width() / 2, grown.height());
    m_form.okButton->setGeometry(m_designed.okButton.translated(buttonsMove));
    m_form.printListButton->setGeometry(m_designed.printListButton.translated(buttonsMove));
}

void qbviewCust::setUpGrid()
{
    QTableView* grid = m_form.customerGrid;
    grid->setModel(m_shown);
    // Only the five columns show, in this order; the id key stays hidden.
    for (int column = 0; column < m_customers->columnCount(); ++column)
        grid->hideColumn(column);
    QHeaderView* header = grid->horizontalHeader();
    int position = 0;
    for (const GridColumn& shown : gridColumns) {
        const int column = m_customers->fieldIndex(shown.name);
        m_customers->setHeaderData(column, Qt::Horizontal, shown.caption);
        grid->showColumn(column);
        header->moveSection(header->visualIndex(column), position++);
    }
    fitColumns();
    header->setStretchLastSection(true);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->installEventFilter(this);
    connect(grid, &QWidget::customContextMenuRequested, this, &qbviewCust::showRowMenu);
}

// Every column as wide as what it shows; where the five do not fit side by
// side, Name and Primary Address share what the others leave.
void qbviewCust::fitColumns()
{
    QTableView* grid = m_form.customerGrid;
    grid->resizeColumnsToContents();
    const int available = grid->width() - 2 * grid->frameWidth() -
                          grid->verticalHeader()->sizeHint().width() -
                          grid->verticalScrollBar()->sizeHint().width();
    const int name = m_customers->fieldIndex(QStringLiteral("c_name"));
    const int address = m_customers->fieldIndex(QStringLiteral("c_address"));
    int wide = 0;
    int others = 0;
    for (const GridColumn& shown : gridColumns) {
        const int column = m_customers->fieldIndex(shown.name);
        (column == name || column == address ? wide : others) += grid->columnWidth(column);
    }
    if (wide + others <= available)
        return;
    const int share = qMax((available - others) / 2, grid->fontMetrics().averageCharWidth() * 12);
    for (const int column : {name, address})
        grid->setColumnWidth(column, qMin(grid->columnWidth(column), share));
}

void qbviewCust::deleteRows(QList<int> rows)
{
    for (int& row : rows)
        row = m_shown->mapToSource(m_shown->index(row, 0)).row();
    // From the bottom up, so that the rows still to go keep their numbers.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        const qint64 key = customerKey(row);
        if (!m_customers->removeRow(row)) {
            reportRefusal();
            break;
        }
        ++m_deleted;
        m_edited.remove(key);
    }
    m_customers->select();
}

qint64 qbviewCust::customerKey(int row) const
{
    return m_customers->record(row).value(QStringLiteral("id")).toLongLong();
}

QString qbviewCust::changesSummary() const
{
    const QString customer = QStringLiteral("customer"), customers = QStringLiteral("customers");
    QStringList changes;
    if (m_deleted != 0)
        changes << counted(m_deleted, customer, customers) + QStringLiteral(" deleted");
    if (!m_edited.isEmpty())
        changes << counted(m_edited.size(), customer, customers) + QStringLiteral(" edited");
    if (changes.isEmpty())
        return QStringLiteral("No customer deleted or edited.");
    return changes.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void qbviewCust::showRowMenu(const QPoint& position)
{
    const QModelIndex index = m_form.customerGrid->indexAt(position);
    if (!index.isValid())
        return;
    QMenu menu(this);
    const QAction* deleteRow = menu.addAction(QStringLiteral("Delete Row"));
    if (menu.exec(m_form.customerGrid->viewport()->mapToGlobal(position)) == deleteRow)
        deleteRows({index.row()});
}

void qbviewCust::reportRefusal()
{
    const QString text = m_customers->lastError().text();
    m_customers->revertAll();
    m_op.inform(text, QStringLiteral("Error"), MessageIcon::Exclamation);
}

bool qbviewCust::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form.customerGrid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        QList<int> rows;
        for (const QModelIndex& selected : m_form.customerGrid->selectionModel()->selectedRows())
            rows << selected.row();
        deleteRows(rows);
        return true;
    }
    return DialogWithoutCancel::eventFilter(watched, event);
}

} // namespace halvane
