#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace halvane {

class Database;

enum class CustomerMatch { Name, Phone };
enum class ItemMatch { Description, ItemNumber, Upc };

// The matching modes as the settings hold them: list positions in decimal.
// Any customer value but 1 means name; any item value but 0 and 1 means UPC.
CustomerMatch customerMatch(const QString& setting);
ItemMatch itemMatch(const QString& setting);

// Kelvora's customers, read once per command and keyed as the mode compares:
// the upper-cased name, or the phone number as stored. Where keys repeat the
// first row the engine returns wins, as a query per line would give.
class CustomerIndex {
public:
    CustomerIndex(Database& kelvora, CustomerMatch mode);
    // The customer number for a staged line's C_Name.
    std::optional<qint64> find(const QString& customerName) const;

private:
    CustomerMatch m_mode;
    QHash<QString, qint64> m_numbers;
};

// Kelvora's items, read once per command and keyed as the mode compares: the
// upper-cased description, the item number or the UPC number.
class ItemIndex {
public:
    ItemIndex(Database& kelvora, ItemMatch mode);
    ItemMatch mode() const { return m_mode; }
    std::optional<qint64> findDescription(const QString& description) const;
    std::optional<qint64> findNumber(double number) const;

private:
    ItemMatch m_mode;
    QHash<QString, qint64> m_byDescription;
    QHash<double, qint64> m_byNumber;
};

} // namespace halvane
