#pragma once

#include <QDate>
#include <QString>
#include <QTemporaryDir>

namespace halvane::fuzz {

// The last day the small company's sales are dated; fixed, so that the same
// build always fuzzes against the same company.
inline const QDate smallCompanyToday{2026, 1, 15};

// Writes a small QuickBooks company as the workspace generator makes it: its
// fixed customers and items and a few invoices and a credit memo.
void writeSmallCompany(const QString& path);

// The small company in a temporary folder of its own.
class SmallCompanyFile {
public:
    SmallCompanyFile();
    QString path() const { return m_dir.filePath(QStringLiteral("company.qbxml")); }

private:
    QTemporaryDir m_dir;
};

} // namespace halvane::fuzz
