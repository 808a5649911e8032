-- The tables of Kelvora's database (torvex.mdb) that Halvane reads and writes,
-- for development, demos and benchmarks. The real file belongs to Kelvora.

CREATE TABLE customer (
    c_number INTEGER PRIMARY KEY,
    c_name TEXT,
    c_phone TEXT,
    c_address TEXT,
    c_city TEXT,
    c_state TEXT,
    c_zip TEXT
);

CREATE TABLE inventory (
    item_number INTEGER PRIMARY KEY,
    description TEXT,
    upc_number REAL,
    inventory_onhand REAL
);

CREATE TABLE item_tracking (
    id INTEGER PRIMARY KEY,
    item_number INTEGER,
    c_number INTEGER,
    invoice_date TEXT,
    invoice_number INTEGER,
    quantity_shipped REAL
);

CREATE TABLE cust_sales_history (
    id INTEGER PRIMARY KEY,
    C_Number INTEGER,
    Sales_Category INTEGER
);
