#pragma once

#include "StagingFixture.h"
#include "TestKelvora.h"
#include "data/Database.h"
#include "data/KelvoraStore.h"

namespace halvane::testing {

// A staging database plus an empty Kelvora (newKelvora) that the settings'
// data path reaches.
class KelvoraFixture : public StagingFixture {
protected:
    void SetUp() override
    {
        StagingFixture::SetUp();
        session.settings.PM_PATH = newKelvora(path(QStringLiteral("kelvora")));
        staging->saveSettings(session.settings);
        session.settings = staging->getPath();
        kelvora = std::make_unique<Database>(kelvoraLocation(session.settings.PM_PATH));
        stampStagedLinesWithCompany(staging->database());
    }

    void addCustomer(qint64 number, const QString& name, const QString& phone = {})
    {
        kelvora->execute(
            QStringLiteral("insert into customer (c_number, c_name, c_phone) values (?, ?, ?)"),
            {number, name, phone});
    }
    void addItem(qint64 number, const QString& description, const QVariant& upc = {})
    {
        kelvora->execute(
            QStringLiteral("insert into inventory (item_number, description, upc_number, "
                           "inventory_onhand) values (?, ?, ?, 0)"),
            {number, description, upc});
    }
    void stageLine(const QString& customer, const QString& description,
                   const QString& itemName = {}, const QString& fullName = {},
                   qint64 customerNumber = 0, qint64 itemNumber = 0)
    {
        exec(QStringLiteral(
                 "insert into Brimwell (C_Name, Item_Description, Item_Name, Full_Name, C_Number, "
                 "Item_Number, Quantity) values (?, ?, ?, ?, ?, ?, 1)"),
             {customer, description, itemName, fullName.isNull() ? itemName : fullName,
              customerNumber, itemNumber});
    }
    void stageItem(const QString& description, const QString& itemName,
                   const QString& fullName = {})
    {
        exec(QStringLiteral("insert into QB_Inventory (Item_Description, Item_Name, Full_Name, "
                            "Quantity_OnHand) "
                            "values (?, ?, ?, 1)"),
             {description, itemName, fullName.isNull() ? itemName : fullName});
    }

    std::unique_ptr<Database> kelvora;
};

} // namespace halvane::testing
