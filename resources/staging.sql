-- Halvane's staging database (brimwell.mdb).
-- Dates are yyyy-mm-dd, yes/no columns 0/1. The id columns are hidden keys so
-- that one of two identical rows can be edited or deleted on its own.
-- TxnID and TxnLineID are QuickBooks' identities of a staged line's sale and
-- line; QB_Company names the QuickBooks company where Kelvora is on a server. The export journal's tables are added by Halvane when it opens the file.

CREATE TABLE Brimwell (
    id INTEGER PRIMARY KEY,
    Invoice_Date TEXT,
    Invoice_Ref TEXT,
    C_Name TEXT,
    Item_Description TEXT,
    Quantity REAL,
    C_Number INTEGER,
    Item_Number INTEGER,
    Price REAL,
    Description_Ref TEXT,
    Full_Name TEXT,
    Item_Name TEXT,
    TxnID TEXT,
    TxnLineID TEXT,
    QB_Company TEXT
);

CREATE TABLE QB_Customers (
    id INTEGER PRIMARY KEY,
    c_name TEXT,
    c_address TEXT,
    c_city TEXT,
    c_state TEXT,
    c_zip TEXT
);

CREATE TABLE QB_Inventory (
    id INTEGER PRIMARY KEY,
    Item_Name TEXT,
    Full_Name TEXT,
    Item_Description TEXT,
    Quantity_OnHand REAL,
    Item_Number INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE settings (
    id INTEGER PRIMARY KEY,
    DataPath TEXT,
    DeductSales INTEGER,
    ProcessInventory INTEGER,
    SelectedItemsOnly INTEGER,
    SelectCharacter TEXT,
    Item_Validate TEXT,
    Cust_Validate TEXT,
    Select_Group TEXT,
    item_levels INTEGER,
    warning_customer INTEGER,
    warning_item INTEGER,
    Stage_Group_Lines INTEGER
);
