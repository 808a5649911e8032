-- Halvane's own tables on the database server that holds Kelvora, in a schema
-- of their own so that they never mix with Kelvora's. halvane-run setup-server
-- makes them, in one transaction. Standard SQL, taken alike by PostgreSQL and
-- SQL Server; national character varying is SQL Server's nvarchar, so that a
-- company's name keeps every character there.

CREATE SCHEMA halvane;

-- One row for each QuickBooks line exported into Kelvora, by any workstation:
-- the key lets the server itself refuse a second export of a line. The row is
-- written in the transaction that writes the line into Kelvora and taken out
-- in the one that undoes it. export_key is the export's own key in the export
-- journal of the workstation that wrote it; exported_at is that workstation's
-- time, as its journal holds it (yyyy-mm-dd hh:mm:ss).
CREATE TABLE halvane.exported_lines (
    company NATIONAL CHARACTER VARYING(255) NOT NULL,
    txn_line_id NATIONAL CHARACTER VARYING(36) NOT NULL,
    export_key CHARACTER VARYING(36) NOT NULL,
    workstation NATIONAL CHARACTER VARYING(255) NOT NULL,
    exported_at CHARACTER VARYING(19) NOT NULL,
    CONSTRAINT exported_line_once PRIMARY KEY (company, txn_line_id)
);

CREATE INDEX exported_lines_by_export ON halvane.exported_lines (export_key);

-- A line an operator chose to send again, by another export, while
-- exported_lines holds the first: when the export that holds the line's row
-- there is undone, one of these takes its place, so that the line stays
-- recorded as long as Kelvora holds a copy of it.
CREATE TABLE halvane.resent_lines (
    company NATIONAL CHARACTER VARYING(255) NOT NULL,
    txn_line_id NATIONAL CHARACTER VARYING(36) NOT NULL,
    export_key CHARACTER VARYING(36) NOT NULL,
    workstation NATIONAL CHARACTER VARYING(255) NOT NULL,
    exported_at CHARACTER VARYING(19) NOT NULL,
    CONSTRAINT resent_line_once PRIMARY KEY (company, txn_line_id, export_key)
);

CREATE INDEX resent_lines_by_export ON halvane.resent_lines (export_key);
