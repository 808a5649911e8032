#pragma once

#include <QDate>
#include <QSet>
#include <QString>

namespace halvane {

// The settings row as the program holds it after loading.
struct Settings {
    QString PM_PATH;
    bool DEDUCT_SALES = false;
    bool PROCESS_INVENTORY = false;
    bool SELECT_ITEMS = false;
    QString SELECT_CHARACTER = QStringLiteral("*");
    QString GROUP_SELECT;
    qint32 GROUP_LEVELS = 0;
    QString ITEM_VALIDATE = QStringLiteral("0");
    QString CUST_VALIDATE = QStringLiteral("0");
    bool WARNING_CUSTOMER = false;
    bool WARNING_ITEM = false;
    // Each line of a sold item group staged as a line of its own, in place of
    // none of them.
    bool STAGE_GROUP_LINES = false;

    bool operator==(const Settings&) const = default;
};

// Everything that lives for the whole run of the program.
struct Session {
    QString DBFILE = QStringLiteral("brimwell.mdb");
    Settings settings;
    bool updatePath = false;
    qint32 cStart = 0;
    // The site's marker file, looked for once as the program starts: what a
    // program offers stays the same while it runs.
    bool customerExportOff = false;

    QDate fromDate;
    QDate toDate;
    // The last request and response, kept by the query commands between commands.
    QString strRequest;
    QByteArray strResponse; // UTF-8
    double lineCount = 0;
    // Lines inside item groups that Import Data read and did not stage, which
    // it would have staged as lines of their own.
    qint64 groupLinesLeftOut = 0;
    // The QuickBooks lines (TxnLineIDs) Import Data read and did not stage: a
    // line staged before with one of them is no longer one to stage.
    QSet<QString> linesNotStaged;
    double retrievedCount = 0;
    // The date of the sales record read last, which the sales query commands
    // carry to the next one: a record without a date takes it.
    QDate lastTxnDate;
};

} // namespace halvane
