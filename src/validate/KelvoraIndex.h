#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace halvane {

class Database;
class KelvoraStore;
struct MatchKey;
struct Settings;

// In the order of the settings dialog's lists.
enum class CustomerMatch { Name, Phone };
enum class ItemMatch { Description, ItemNumber, Upc };

// The matching modes as the settings hold them: list positions in decimal,
// read as the numbers they are. Any customer value but 1 means name; any item
// value but 0 and 1, a fraction such as 0.5 too, means UPC; a value that is no
// number means name and UPC.
CustomerMatch customerMatch(const QString& setting);
ItemMatch itemMatch(const QString& setting);

// The mode a remembered match was made under, read as the settings are; a
// mode that is no number (empty, or another tool's text) names none.
std::optional<CustomerMatch> namedCustomerMatch(const QString& mode);
std::optional<ItemMatch> namedItemMatch(const QString& mode);

// The mode's entry in the settings dialog's list, whose position is the
// setting value that stands for the mode.
int listPosition(CustomerMatch mode);
int listPosition(ItemMatch mode);

// Kelvora's customers, read once per command and keyed as the mode compares:
// the upper-cased name, or the phone number as stored. Where keys repeat the
// first row the engine returns wins, as a query per line would give.
class CustomerIndex {
public:
    CustomerIndex(Database& kelvora, CustomerMatch mode);
    CustomerMatch mode() const { return m_mode; }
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
    // The item number for a staged item's key (see itemKey); none for an
    // item name that is no number in the number modes.
    std::optional<qint64> find(const MatchKey& key) const;

private:
    ItemMatch m_mode;
    QHash<QString, qint64> m_byDescription;
    QHash<double, qint64> m_byNumber;
};

// Kelvora's file and the indexes of the matching modes, opened and read on
// first use, so that a command with nothing to look up never touches the file.
class KelvoraLookups {
public:
    explicit KelvoraLookups(const Settings& settings);
    ~KelvoraLookups();
    KelvoraLookups(const KelvoraLookups&) = delete;
    KelvoraLookups& operator=(const KelvoraLookups&) = delete;

    const CustomerIndex& customers();
    const ItemIndex& items();
    // Every number Kelvora holds, whatever the rest of the row; read on first use.
    const QSet<qint64>& customerNumbers();
    const QSet<qint64>& itemNumbers();

private:
    Database& kelvora();
    QSet<qint64> numbers(const QString& query);

    const Settings& m_settings;
    std::unique_ptr<KelvoraStore> m_store;
    std::optional<CustomerIndex> m_customers;
    std::optional<ItemIndex> m_items;
    std::optional<QSet<qint64>> m_customerNumbers;
    std::optional<QSet<qint64>> m_itemNumbers;
};

} // namespace halvane
