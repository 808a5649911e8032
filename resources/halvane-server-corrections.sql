-- The record of corrections, in Halvane's schema on the database server that
-- holds Kelvora (halvane-server.sql makes the schema). halvane-run
-- setup-server makes it with the schema, and adds it alone to a set-up made
-- before corrections were sent. Standard SQL, as halvane-server.sql.

-- One row for each correction of a QuickBooks line exported into Kelvora
-- (Check QuickBooks Changes, on the operator's Yes), by any workstation:
-- version stands for the line as QuickBooks has it after the change
-- corrected, so that the server itself refuses a second workstation's copy of
-- the same correction. Written in the transaction that writes the correction's
-- rows into Kelvora, taken out in the one that undoes it; export_key,
-- workstation and exported_at as in exported_lines.
CREATE TABLE halvane.sent_corrections (
    company NATIONAL CHARACTER VARYING(255) NOT NULL,
    txn_line_id NATIONAL CHARACTER VARYING(36) NOT NULL,
    version CHARACTER VARYING(40) NOT NULL,
    export_key CHARACTER VARYING(36) NOT NULL,
    workstation NATIONAL CHARACTER VARYING(255) NOT NULL,
    exported_at CHARACTER VARYING(19) NOT NULL,
    CONSTRAINT sent_correction_once PRIMARY KEY (company, txn_line_id, version)
);

CREATE INDEX sent_corrections_by_export ON halvane.sent_corrections (export_key);
