#pragma once

#include <QDate>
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

    bool operator==(const Settings&) const = default;
};

// The values of the sales line being read; they carry over between lines and
// between calls, and only the readers reset them.
struct LineValues {
    QDate txnDate;
    QString refNumber;
    QString custName;
    QString itemFullName;
    QString itemName;
    QString itemGroup;
    QString itemDesc;
    QString descRef;
    double itemQty = 0;
    double itemRate = 0;
};

// Everything that lives for the whole run of the program.
struct Session {
    QString DBFILE = QStringLiteral("brimwell.mdb");
    Settings settings;
    bool updatePath = false;
    qint32 cStart = 0;

    QDate fromDate;
    QDate toDate;
    QString strRequest;
    QString strResponse;
    double lineCount = 0;
    double retrievedCount = 0;
    LineValues line;
};

} // namespace halvane
