#pragma once

#include <QSqlRecord>
#include <QString>

namespace halvane {

// The settings row's values, each read as the type its column stands for. A
// value that does not fit, null included, fails naming the column.
class SettingsRow {
public:
    explicit SettingsRow(QSqlRecord row) : m_row(std::move(row)) {}

    QString text(const QString& column) const;
    // Null reads as the empty text.
    QString optionalText(const QString& column) const;
    // 0 is no; 1 is yes, and so is -1, Access's own yes.
    bool yesNo(const QString& column) const;
    qint32 whole32(const QString& column) const;

private:
    QVariant present(const QString& column) const;

    QSqlRecord m_row;
};

} // namespace halvane
