-- Kelvora's tables of resources/kelvora-server.sql as SQL Server writes them,
-- the types an Access back end takes there when upsized: Text as nvarchar(255),
-- Date/Time as datetime2 (SQL Server's TIMESTAMP is a row version, no date)
-- and AutoNumber as IDENTITY(1,1).

CREATE TABLE customer (
    c_number INTEGER PRIMARY KEY,
    c_name NVARCHAR(255),
    c_phone NVARCHAR(255),
    c_address NVARCHAR(255),
    c_city NVARCHAR(255),
    c_state NVARCHAR(255),
    c_zip NVARCHAR(255)
);

CREATE TABLE inventory (
    item_number INTEGER PRIMARY KEY,
    description NVARCHAR(255),
    upc_number DOUBLE PRECISION,
    inventory_onhand DOUBLE PRECISION
);

CREATE TABLE item_tracking (
    id INT IDENTITY(1,1) PRIMARY KEY,
    item_number INTEGER,
    c_number INTEGER,
    invoice_date DATETIME2,
    invoice_number INTEGER,
    quantity_shipped DOUBLE PRECISION
);

CREATE TABLE cust_sales_history (
    id INT IDENTITY(1,1) PRIMARY KEY,
    C_Number INTEGER,
    Sales_Category SMALLINT
);
