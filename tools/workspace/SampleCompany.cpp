/*
 * Builds a company's reference entries, customers and inventory items from a seed, along with the
 * rows Kelvora holds for them. The constructor takes the fixed tables first, then makes records up
 * to the requested counts, and sorts both lists only at the end, because parents are found by
 * table row and starter kit items by sorted position. Customers and items draw from random streams
 * of their own but take list serials from one counter. sampleMisses() reads the same fixed tables,
 * so its lists follow an edit to them.
 */
#include "workspace/SampleCompany.h"

#include "core/Text.h"
#include "workspace/SampleRandom.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace halvane::workspace {

namespace {

// How Kelvora spells a QuickBooks name or description: as it is staged (first
// 30 characters), in other letter case, or not at all.
enum class Kelvora { AsStaged, Upper, Lower, Missing };

struct FixedAddress {
    const char* street;
    const char* city;
    const char* state;
    const char* postalCode;
    const char* country;
};

const FixedAddress montreal{"4510 Boulevard Saint-Laurent", "Montréal", "Quebec", "H2T 1R2",
                            "Canada"};

// A kelvoraName takes precedence over the spelling in kelvora. A parent must be on an earlier row,
// since its customer is read while the job is being added.
struct FixedCustomer {
    const char* name;
    Kelvora kelvora;
    int parent = -1; // row of this table; the job inherits its address
    bool billAddress = true;
    const FixedAddress* address = nullptr; // else one is made up
    const char* kelvoraName = nullptr;     // Kelvora knows it under another name
    const char* phone = nullptr;
};

// Rows are referred to by position: Warehouse Remodel names row 1, Smith & Sons Hardware, so a row
// inserted above that one means changing the parent number. The long Northwestern name is staged
// as "Northwestern Regional Hospital", exactly 30 characters.
const FixedCustomer fixedCustomers[] = {
    {"Corner's Deli", Kelvora::Lower},
    {"Smith & Sons Hardware", Kelvora::Upper},
    {"Warehouse Remodel", Kelvora::Missing, 1},
    {"O'Malley's Pub & Grill", Kelvora::Upper},
    {"The \"Daily Grind\" Coffee House", Kelvora::AsStaged},
    {"Café Élan", Kelvora::Upper, -1, true, &montreal},
    {"Northwestern Regional Hospital Supply Cooperative", Kelvora::AsStaged},
    {"Zephyr Outdoor Outfitters", Kelvora::Missing},
    {"Walk-In Cash Sales", Kelvora::AsStaged, -1, false},
    {"614-555-0188", Kelvora::AsStaged, -1, true, nullptr, "Harbor Street Bakery", "614-555-0188"},
};

struct FixedItem {
    const char* fullName;
    const char* salesDesc;
    double quantityOnHand;
    Kelvora kelvora;
};

const FixedItem fixedItems[] = {
    {"Hardware:Tools:Hammer", "Claw Hammer 16 oz", 24, Kelvora::Lower},
    {"Hardware:Tools:Screwdriver Set", "Screwdriver Set 6 pc", 0, Kelvora::AsStaged},
    {"Hardware:Tools:Tape Measure", "Tape Measure 25' Locking", 15, Kelvora::Upper},
    {"Hardware:Fasteners:Wood Screws", "Wood Screws #8 x 1-1/4\" 100 pk", -6, Kelvora::AsStaged},
    {"Electrical:Cords:Extension Cord", "Outdoor Extension Cord 50 ft 12 Gauge Yellow", 12,
     Kelvora::AsStaged},
    {"Paint:Interior:Eggshell White", "Interior Eggshell Paint White Gallon Low VOC", 30,
     Kelvora::Upper},
    {"Garden:Soil & Mulch:Potting Soil", "Potting Soil & Compost 2 cu ft", 40, Kelvora::AsStaged},
    {"Pet Supplies:Bird Seed", "Wild Bird Seed Mix 20 lb*", 18, Kelvora::AsStaged},
    {"Pet Supplies:Dog Food", "Grain Free Dog Food 30 lb*", 0, Kelvora::Lower},
    {"Housewares:Kitchen:Crème Brûlée Torch", "Crème Brûlée Kitchen Torch", 7, Kelvora::Upper},
    {"Seasonal:Holiday Wreath", "Fresh Pine Wreath 24 in", 9, Kelvora::Missing},
    {"Seasonal:Pumpkin Spice Candle", "Pumpkin Spice Soy Candle", -2, Kelvora::Missing},
    {"Clearance:Patio Umbrella", "Patio Umbrella 9 ft Market Style Tilt Crank", 3,
     Kelvora::Missing},
};

// The items of the item group sold as a line group, one of each.
const char* const starterKit[] = {"Hardware:Tools:Hammer", "Hardware:Tools:Screwdriver Set",
                                  "Hardware:Tools:Tape Measure"};

const std::vector<const char*> namePlaces = {
    "Maple Street", "Riverside", "Hollis",     "Bennett",    "Oakridge", "Parkview",
    "Summit",       "Lakeside",  "Granger",    "Whitfield",  "Carver",   "Delgado",
    "Hughes",       "Kowalski",  "Nguyen",     "Patel",      "Fischer",  "Larsen",
    "Moreau",       "Okafor",    "Blue Ridge", "Cedar Hill", "Fairview", "Millbrook",
    "Stonegate",    "Westgate",  "Brookside",  "Pinecrest",  "Kingsley", "Ashford"};

const std::vector<const char*> nameTrades = {
    "Market",   "Grocery",       "Feed & Seed", "Hardware",   "Garden Center",
    "Pet Shop", "General Store", "Farm Supply", "Deli",       "Bakery",
    "Diner",    "Supply Co.",    "Home Center", "Mercantile", "Outfitters"};

struct Town {
    const char* city;
    const char* state;
    const char* zipPrefix;
    const char* areaCode;
};

const std::vector<Town> towns = {
    {"Columbus", "OH", "432", "614"},   {"Dayton", "OH", "454", "937"},
    {"Cincinnati", "OH", "452", "513"}, {"Toledo", "OH", "436", "419"},
    {"Akron", "OH", "443", "330"},      {"Lexington", "KY", "405", "859"},
    {"Louisville", "KY", "402", "502"}, {"Indianapolis", "IN", "462", "317"},
    {"Fort Wayne", "IN", "468", "260"}, {"Pittsburgh", "PA", "152", "412"},
    {"Erie", "PA", "165", "814"},       {"Wheeling", "WV", "260", "304"}};

const std::vector<const char*> streets = {"Main St",  "Oak Ave",   "High St",  "Broad St",
                                          "Elm St",   "Market St", "River Rd", "Church St",
                                          "Park Ave", "Mill Rd",   "Lake Dr",  "Center St"};

// A product and its variants: "Name|variant|variant...".
struct ProductLine {
    const char* group;
    // Each string needs at least one variant after the name, because addItems() draws among the
    // parts after the first and a draw from none would divide by zero.
    std::vector<const char*> products;
};

const std::vector<ProductLine> productLines = {
    {"Hardware",
     {"Utility Knife|Folding|Retractable", "Pry Bar|12 in|24 in", "Wire Brush|Steel|Brass",
      "Putty Knife|1-1/2 in|3 in", "Hex Key Set|SAE|Metric", "Work Gloves|Medium|Large|X-Large",
      "Safety Glasses|Clear|Tinted", "Duct Tape|Silver|Black", "Zip Ties|8 in 100 pk|14 in 50 pk",
      "Padlock|40 mm|50 mm", "Hacksaw|12 in|Mini", "Torpedo Level|9 in|Magnetic"}},
    {"Garden",
     {"Garden Hose|25 ft|50 ft|75 ft", "Hose Nozzle|Pistol|8 Pattern",
      "Pruning Shears|Bypass|Anvil", "Garden Trowel|Steel|Wide", "Leaf Rake|22 in|30 in",
      "Grass Seed|Sun 3 lb|Shade 3 lb|7 lb", "Lawn Fertilizer|5000 sq ft|15000 sq ft",
      "Planter Pot|8 in|12 in|16 in", "Bird Bath|Concrete|Resin", "Sprinkler|Oscillating|Impulse"}},
    {"Pet Supplies",
     {"Cat Litter|20 lb|40 lb", "Dog Leash|4 ft|6 ft", "Pet Bed|Small|Medium|Large",
      "Chew Toy|Rope|Rubber", "Fish Food|Flakes|Pellets", "Cat Food|3 lb|7 lb|16 lb",
      "Dog Treats|Chicken|Beef", "Rabbit Pellets|5 lb|10 lb"}},
    {"Paint",
     {"Paint Roller|9 in|4 in Mini", "Paint Brush|2 in|3 in|Angled", "Drop Cloth|9 x 12|Plastic",
      "Painter's Tape|1 in|2 in", "Primer|Quart|Gallon", "Wood Stain|Walnut Quart|Oak Quart",
      "Spray Paint|Gloss Black|Flat White|Red", "Caulk|White|Clear"}},
    {"Plumbing",
     {"PVC Pipe|1/2 in x 10 ft|3/4 in x 10 ft", "Pipe Wrench|10 in|14 in", "Plunger|Cup|Flange",
      "Faucet Washer|Assorted", "Drain Snake|15 ft|25 ft", "Teflon Tape|1/2 in",
      "Shutoff Valve|1/2 in|3/4 in", "Supply Line|Faucet 20 in|Toilet 12 in"}},
    {"Electrical",
     {"Light Bulb|LED 60 W 4 pk|LED 100 W 2 pk", "Outlet Cover|White|Ivory",
      "Wire Nuts|Assorted 100 pk", "Light Switch|White|Ivory",
      "Power Strip|6 Outlet|Surge 8 Outlet", "Electrical Tape|Black|10 pk",
      "Flashlight|LED|Headlamp", "AA Batteries|4 pk|24 pk"}},
    {"Housewares",
     {"Mixing Bowl|Set of 3|Glass", "Dish Towel|2 pk|6 pk", "Storage Bin|18 qt|66 qt",
      "Broom|Angle|Push 24 in", "Mop Bucket|Wringer", "Trash Bags|13 gal 40 ct|33 gal 20 ct",
      "Can Opener|Manual|Electric", "Cutting Board|Bamboo|Plastic"}},
};

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// What Halvane stages of a QuickBooks name or description: trimmed, cut to 30.
QString staged(const QString& value)
{
    return leftChars(trimmedBlanks(value), 30);
}

// Cuts before changing case, so the 30 characters are counted in the QuickBooks spelling. Missing
// gives an empty string, but no caller here passes it.
QString spelled(const QString& value, Kelvora kelvora)
{
    switch (kelvora) {
    case Kelvora::Upper:
        return staged(value).toUpper();
    case Kelvora::Lower:
        return staged(value).toLower();
    case Kelvora::AsStaged:
        return staged(value);
    case Kelvora::Missing:
        break;
    }
    return {};
}

// Names told apart by what Halvane stages of them, ignoring letter case and a
// trailing select character; a repeated one gets a number.
class UniqueNames {
public:
    void take(const QString& name) { m_taken.insert(key(name)); }

    // base, or base with a number, within maxLength characters and not taken yet.
    QString unique(const QString& base, int maxLength)
    {
        // A base not yet taken is returned whole, even if longer than maxLength; only numbered
        // names are shortened. The result is not recorded here, so the caller must pass it to
        // take() before asking for the next name.
        QString name = base;
        // Counting per base avoids trying old numbers again: the first repeat of "Hollis Deli"
        // becomes "Hollis Deli 2", the next "Hollis Deli 3".
        int& next = m_nextNumber[base];
        while (m_taken.contains(key(name))) {
            const QString suffix = QStringLiteral(" %1").arg(next++ + 2);
            // The base is cut to make room for the suffix; otherwise staging could drop the number
            // from a long name and leave its key unchanged, still taken.
            name = base.left(maxLength - suffix.size()) + suffix;
        }
        return name;
    }

private:
    static QString key(const QString& name)
    {
        // Staging comes first, so a star counts only if it is within the first 30 characters.
        // "Wild Bird Seed Mix 20 lb*" and the same text without the star share one key.
        QString result = staged(name).toUpper();
        if (result.endsWith(QLatin1Char('*')))
            result.chop(1);
        return result;
    }

    QSet<QString> m_taken;
    QHash<QString, int> m_nextNumber;
};

Kelvora generatedSpelling(SampleRandom& random)
{
    // Two draws in ten give upper case, one gives lower case and seven the staged spelling.
    // Missing is never returned, which lets sampleMisses() leave generated records out.
    const quint32 draw = random.below(10);
    return draw < 2 ? Kelvora::Upper : draw < 3 ? Kelvora::Lower : Kelvora::AsStaged;
}

// A moment between first and last (days before today), later for later records.
QbMoment createdMoment(SampleRandom& random, const QDate& today, int index, int count, int first,
                       int last)
{
    // With a count of 97, first 1000 and last 30, each index moves 10 days: index 0 is 1000 days
    // back and index 96 is 40. index must be below count, or the date could come closer to today
    // than last. The product is taken in 64 bits because it outgrows an int at a few million
    // records.
    const int daysBefore = first - int(qint64(first - last) * index / qMax(count, 1));
    return {today.addDays(-daysBefore), random.between(8 * 3600, 17 * 3600)};
}

QbMoment modifiedMoment(SampleRandom& random, const QbMoment& created, const QDate& today)
{
    // A change is dated yesterday at the latest. On the day of creation it takes the creation
    // time, since a fresh draw could fall before it.
    const QDate date = std::min(created.date.addDays(random.between(0, 120)), today.addDays(-1));
    const int seconds =
        date == created.date ? created.secondsOfDay : random.between(8 * 3600, 17 * 3600);
    return {std::max(date, created.date), seconds};
}

SampleAddress madeUpAddress(SampleRandom& random, const QString& company, const Town& town)
{
    SampleAddress address;
    address.addr1 = company;
    address.addr2 =
        QStringLiteral("%1 %2").arg(random.between(100, 9899)).arg(text(random.pick(streets)));
    if (random.percent(15))
        address.addr3 = QStringLiteral("Suite %1").arg(random.between(1, 9) * 100);
    address.city = text(town.city);
    address.state = text(town.state);
    // Two padded digits complete the ZIP: prefix 432 and a draw of 7 give 43207.
    address.postalCode = text(town.zipPrefix) +
                         QStringLiteral("%1").arg(random.between(1, 99), 2, 10, QLatin1Char('0'));
    if (random.percent(20))
        address.postalCode += QStringLiteral("-%1").arg(random.between(1000, 9999));
    address.country = QStringLiteral("US");
    return address;
}

SampleAddress fixedAddress(const FixedAddress& fixed, const QString& company)
{
    return {company,
            text(fixed.street),
            {},
            text(fixed.city),
            text(fixed.state),
            text(fixed.postalCode),
            text(fixed.country)};
}

// Phone numbers in the 555-1000 .. 555-9999 range; the fictional 555-01xx
// numbers stay free for the fixed records.
QString phoneNumber(const Town& town, int index)
{
    // 7919 and 9000 share no factor, so 9000 customers in a row get different last four digits:
    // index 0 gives 1000, 1 gives 8919 and 2 gives 7838.
    return QStringLiteral("%1-555-%2")
        .arg(text(town.areaCode))
        .arg(1000 + qint64(index) * 7919 % 9000);
}

// A twelve-digit UPC-A code with its check digit.
double upcFor(int itemNumber)
{
    // Item 10001 gives the body 71234510001. Weighting its digits 3, 1, 3 and so on from the left
    // sums to 54, so the check digit is 6 and the code 712345100016. The modulo keeps the body at
    // eleven digits.
    const qint64 body = 71234500000LL + itemNumber % 100000;
    const QByteArray digits = QByteArray::number(body);
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i)
        sum += (digits[i] - '0') * (i % 2 == 0 ? 3 : 1);
    // The outer % 10 turns a 10 into 0 when the sum ends in 0. A double holds every twelve-digit
    // whole number exactly.
    return double(body * 10 + (10 - sum % 10) % 10);
}

QString ownName(const QString& fullName)
{
    return fullName.mid(fullName.lastIndexOf(QLatin1Char(':')) + 1);
}

template <typename Record> void sortByFullName(std::vector<Record>& records)
{
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return QString::compare(a.ref.fullName, b.ref.fullName, Qt::CaseInsensitive) < 0;
    });
}

constexpr int firstCustomerNumber = 1001;
constexpr int firstItemNumber = 10001;

} // namespace

SampleMisses sampleMisses()
{
    SampleMisses misses;
    for (const FixedCustomer& c : fixedCustomers) {
        QString fullName = text(c.name);
        if (c.parent >= 0)
            fullName = text(fixedCustomers[c.parent].name) + QLatin1Char(':') + fullName;
        if (c.kelvora == Kelvora::Missing)
            misses.customersWithoutRow << fullName;
        // A customer filed under another name has a row but no name match: 614-555-0188 is listed
        // here and not in customersWithoutRow.
        if (c.kelvora == Kelvora::Missing || c.kelvoraName)
            misses.customers << fullName;
    }
    for (const FixedItem& item : fixedItems) {
        if (item.kelvora == Kelvora::Missing)
            misses.items << text(item.salesDesc);
    }
    return misses;
}

int minimumCustomers()
{
    return int(std::size(fixedCustomers));
}

int minimumItems()
{
    return int(std::size(fixedItems));
}

SampleCompany::SampleCompany(int customers, int items, quint32 seed, const QDate& today)
{
    addRefs(today);
    addCustomers(customers, seed, today);
    addItems(items, seed, today);
    sortByFullName(m_customers);
    sortByFullName(m_items);
    for (const char* fullName : starterKit) {
        const auto item = std::find_if(m_items.begin(), m_items.end(), [&](const SampleItem& i) {
            return i.ref.fullName == text(fullName);
        });
        // SalesSample reads prices straight through these indexes, so each kit name must be found;
        // one absent from fixedItems would give the index one past the end.
        m_starterKitItems.push_back(int(item - m_items.begin()));
    }
}

QbRef SampleCompany::newRef(const QString& fullName, const QbMoment& created)
{
    // Each call uses up a serial, so adding or reordering entries changes the ListIDs of those
    // made after them.
    return {qbListId(m_nextListSerial++, created), fullName};
}

void SampleCompany::addRefs(const QDate& today)
{
    // 1100 days back is earlier than the oldest customer at 1000 days and the oldest item at 1050,
    // so these entries predate the records that refer to them. The ten calls below use serials 1
    // to 10.
    const QbMoment setUp{today.addDays(-1100), 9 * 3600};
    m_refs.receivables = newRef(QStringLiteral("Accounts Receivable"), setUp);
    m_refs.income = newRef(QStringLiteral("Merchandise Sales"), setUp);
    m_refs.costOfGoods = newRef(QStringLiteral("Cost of Goods Sold"), setUp);
    m_refs.inventoryAsset = newRef(QStringLiteral("Inventory Asset"), setUp);
    m_refs.invoiceTemplate = newRef(QStringLiteral("Intuit Product Invoice"), setUp);
    m_refs.creditMemoTemplate = newRef(QStringLiteral("Custom Credit Memo"), setUp);
    m_refs.terms = newRef(QStringLiteral("Net 30"), setUp);
    m_refs.taxable = newRef(QStringLiteral("Tax"), setUp);
    m_refs.nonTaxable = newRef(QStringLiteral("Non"), setUp);
    m_refs.starterKit = newRef(QStringLiteral("Handyman Starter Kit"), setUp);
}

void SampleCompany::addCustomers(int count, quint32 seed, const QDate& today)
{
    SampleRandom random(seed, SampleRandom::Customers);
    UniqueNames names;
    int kelvoraNumber = firstCustomerNumber;

    // Fills in a complete record, including an address and phone that a fixed row may then
    // replace. parent is read only before emplace_back(), which may move the vector and leave the
    // pointer dangling; for the same reason the returned reference holds only until the next add.
    auto add = [&](const QString& name, const SampleCustomer* parent) -> SampleCustomer& {
        const int index = int(m_customers.size());
        const QString fullName = parent ? parent->ref.fullName + QLatin1Char(':') + name : name;
        const QbMoment created = createdMoment(random, today, index, count, 1000, 30);
        SampleCustomer& customer = m_customers.emplace_back();
        customer.ref = newRef(fullName, created);
        customer.name = name;
        customer.created = created;
        customer.modified = modifiedMoment(random, created, today);
        const Town& town = random.pick(towns);
        customer.phone = phoneNumber(town, index);
        customer.billAddress = madeUpAddress(random, name, town);
        if (random.percent(60))
            customer.balanceCents = random.between(1, 500000);
        names.take(fullName);
        return customer;
    };
    auto giveKelvoraRow = [&](SampleCustomer& customer, const QString& kelvoraName) {
        customer.kelvoraName = kelvoraName;
        // Numbers are handed out only with a row. Eight of the ten fixed customers have one, so
        // the first generated customer gets 1009.
        customer.kelvoraNumber = kelvoraNumber++;
    };

    for (const FixedCustomer& fixed : fixedCustomers) {
        const SampleCustomer* parent =
            fixed.parent >= 0 ? &m_customers[size_t(fixed.parent)] : nullptr;
        // Copies are taken before add() because growing m_customers may invalidate parent. After
        // that call the pointer is only tested for null.
        const std::optional<SampleAddress> parentAddress =
            parent ? parent->billAddress : std::nullopt;
        const QbRef parentRef = parent ? parent->ref : QbRef{};
        SampleCustomer& customer = add(text(fixed.name), parent);
        if (parent) {
            customer.parent = parentRef;
            customer.billAddress = parentAddress;
        }
        if (fixed.address)
            customer.billAddress = fixedAddress(*fixed.address, customer.name);
        // Comes last of the address steps, so a row without a bill address ends up with none,
        // whatever was inherited or made up.
        if (!fixed.billAddress)
            customer.billAddress.reset();
        if (fixed.phone)
            customer.phone = text(fixed.phone);
        if (fixed.kelvoraName)
            giveKelvoraRow(customer, text(fixed.kelvoraName));
        else if (fixed.kelvora != Kelvora::Missing)
            giveKelvoraRow(customer, spelled(customer.ref.fullName, fixed.kelvora));
    }

    while (int(m_customers.size()) < count) {
        // The place is drawn in a statement of its own because the operands of + may be evaluated
        // in either order, which would let two compilers build different names from one seed.
        const QString place = text(random.pick(namePlaces));
        const QString base = place + QLatin1Char(' ') + text(random.pick(nameTrades));
        const QString name = names.unique(base, 30);
        SampleCustomer& customer = add(name, nullptr);
        if (random.percent(12))
            customer.billAddress.reset();
        giveKelvoraRow(customer, spelled(name, generatedSpelling(random)));
    }
}

void SampleCompany::addItems(int count, quint32 seed, const QDate& today)
{
    SampleRandom random(seed, SampleRandom::Items);
    UniqueNames descriptions;
    int kelvoraNumber = firstItemNumber;

    auto add = [&](const QString& fullName, const QString& salesDesc, double quantityOnHand,
                   Kelvora kelvora) {
        const QbMoment created = createdMoment(random, today, int(m_items.size()), count, 1050, 40);
        SampleItem& item = m_items.emplace_back();
        item.ref = newRef(fullName, created);
        item.name = ownName(fullName);
        item.created = created;
        item.modified = modifiedMoment(random, created, today);
        item.salesDesc = salesDesc;
        descriptions.take(salesDesc);
        item.priceCents = random.between(2, 80) * 100 - 1;
        item.costCents = item.priceCents * 55 / 100;
        item.quantityOnHand = quantityOnHand;
        item.reorderPoint = random.between(0, 4) * 5;
        // Missing items keep number 0 and use none up. Ten fixed items have a row, so the
        // generated ones start at 10011.
        if (kelvora != Kelvora::Missing) {
            item.kelvoraNumber = kelvoraNumber++;
            item.kelvoraDescription = spelled(salesDesc, kelvora);
            item.upcNumber = upcFor(item.kelvoraNumber);
            item.kelvoraOnHand = random.between(0, 200);
        }
    };

    for (const FixedItem& fixed : fixedItems)
        add(text(fixed.fullName), text(fixed.salesDesc), fixed.quantityOnHand, fixed.kelvora);

    // Generated items are named by their Kelvora item number, as offices that
    // match by item number name them.
    while (int(m_items.size()) < count) {
        const ProductLine& line = random.pick(productLines);
        const QStringList product = text(random.pick(line.products)).split(QLatin1Char('|'));
        // Part 0 is the product name, so the choice starts at 1: "Pry Bar|12 in|24 in" with a draw
        // of 1 gives "24 in".
        const QString& variant = product[1 + random.below(quint32(product.size() - 1))];
        // The limit of 29 leaves a place for the star, which as a 31st character would be lost in
        // staging.
        QString salesDesc = descriptions.unique(product[0] + QLatin1Char(' ') + variant, 29);
        if (random.percent(10))
            salesDesc += QLatin1Char('*');
        const quint32 draw = random.below(100);
        // Of 100 draws, 8 give nothing in stock, 4 a negative quantity down to -12 and 88 a stock
        // of 1 to 240.
        const double onHand = draw < 8    ? 0
                              : draw < 12 ? -random.between(1, 12)
                                          : random.between(1, 240);
        const Kelvora kelvora = generatedSpelling(random);
        // kelvoraNumber is read here before add() hands out the same number, so the name and the
        // row agree, as in a name ending in 10011. This needs a spelling other than Missing, which
        // would leave the number unused and let the next item repeat it.
        add(text(line.group) + QLatin1Char(':') + QString::number(kelvoraNumber), salesDesc, onHand,
            kelvora);
    }
}

} // namespace halvane::workspace
