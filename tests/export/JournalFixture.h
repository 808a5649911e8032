#pragma once

#include "KelvoraFixture.h"

namespace halvane::testing {

// A staging file and Kelvora's file for exports that the journal records:
// Kelvora knows customer 7 and items 500 and 501, each with 10 on hand.
class JournalFixture : public KelvoraFixture {
protected:
    void SetUp() override
    {
        KelvoraFixture::SetUp();
        addCustomer(7, "Corner Deli");
        addItem(500, "claw hammer");
        addItem(501, "tape measure");
        kelvora->execute("update inventory set inventory_onhand = 10");
    }

    // A validated sale of QuickBooks line txnLineId.
    void stageSale(const QString& txnLineId, const QString& ref, qint64 item, double quantity)
    {
        exec("insert into Brimwell (Invoice_Date, Invoice_Ref, C_Name, Quantity, C_Number, "
             "Item_Number, TxnID, "
             "TxnLineID) values ('2026-12-15', ?, 'Corner Deli', ?, 7, ?, ?, ?)",
             {ref, quantity, item, "TXN-" + ref, txnLineId});
    }
    void stageOnHand(qint64 item, double quantity)
    {
        exec(
            "insert into QB_Inventory (Item_Name, Quantity_OnHand, Item_Number) values ('x', ?, ?)",
            {quantity, item});
    }
    void stageCustomer(const QString& name)
    {
        exec("insert into QB_Customers (c_name, c_address, c_city, c_state, c_zip) "
             "values (?, '12 Main', 'Springfield', 'IL', '62701')",
             {name});
    }

    // Every row of the four tables Halvane writes, keys included.
    QList<QStringList> kelvoraContents()
    {
        QList<QStringList> all;
        const std::pair<const char*, const char*> tableKeys[] = {{"customer", "c_number"},
                                                                 {"inventory", "item_number"},
                                                                 {"item_tracking", "id"},
                                                                 {"cust_sales_history", "id"}};
        for (const auto& [table, key] : tableKeys) {
            all << QStringList{QString::fromLatin1(table)};
            all << rowsOf(*kelvora, QStringLiteral("select * from %1 order by %2").arg(table, key));
        }
        return all;
    }
    QList<QStringList> kelvoraRows(const QString& sql) { return rowsOf(*kelvora, sql); }
    // The state of each export in the journal, oldest first.
    QStringList states()
    {
        QStringList states;
        for (const QStringList& row :
             rows(QStringLiteral("select State from Export_Journal order by id")))
            states << row.value(0);
        return states;
    }

    // When export number id went, as the operator reads it: "12/16/2026 at 09:12".
    QString momentOf(qint64 id)
    {
        const QString at =
            rows(QStringLiteral("select Exported_At from Export_Journal where id = %1").arg(id))
                .value(0)
                .value(0);
        return at.mid(5, 2) + "/" + at.mid(8, 2) + "/" + at.left(4) + " at " + at.mid(11, 5);
    }
};

} // namespace halvane::testing
