#pragma once

#include "data/Database.h"
#include "data/Statement.h"
#include "import/SalesLine.h"

#include <optional>

namespace halvane {

// The rows one read appends to the staging database, written in one
// transaction. Rows stored before a failure stay: finish() commits them before
// the failure is reported, and so does the destructor when nobody did.
class StagingBatch {
public:
    explicit StagingBatch(Database& database);

    void addSalesLine(const LineValues& line);
    void addCustomer(const QString& name, const QString& address, const QString& city,
                     const QString& state, const QString& zip);
    void addInventoryItem(const QString& description, const QString& fullName,
                          const QString& itemName, double quantityOnHand);

    // Stores the rows added and returns how many they were; 0 once finished.
    // When the staging file refuses them, none is stored and the failure says
    // how many rows were lost, and why unless a write of this batch already
    // failed and that failure is the one reported.
    qint64 finish();

private:
    void append(std::optional<Statement>& statement, const char* sql, const QVariantList& values);

    Database& m_database;
    BatchCommittedOnUnwind m_transaction;
    std::optional<Statement> m_salesLine;
    std::optional<Statement> m_customer;
    std::optional<Statement> m_inventoryItem;
    qint64 m_rows = 0;
    bool m_writeFailed = false;
};

} // namespace halvane
