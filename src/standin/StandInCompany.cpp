#include "standin/StandInCompany.h"

#include "core/Errors.h"
#include "qbxml/RecordSpans.h"
#include "qbxml/WellFormedXml.h"
#include "standin/RecordPrint.h"

#include <QFile>
#include <QFileInfo>

namespace halvane {

namespace {

// A deleted transaction is kept as QuickBooks lists it: a TxnDeletedRet.
const RecordNames companyRecords{{"InvoiceRet", "CreditMemoRet", "CustomerRet", "ItemInventoryRet",
                                  "CompanyRet", "TxnDeletedRet"},
                                 {}};

QString childText(pugi::xml_node record, const char* name)
{
    return QString::fromUtf8(record.child(name).child_value()).trimmed();
}

RecordKeys keysOf(pugi::xml_node record)
{
    return {QDate::fromString(childText(record, "TxnDate"), Qt::ISODate),
            childText(record, "TxnID"),
            QDateTime::fromString(childText(record, "TimeModified"), Qt::ISODate),
            childText(record, "TxnDelType")};
}

std::string_view view(const QByteArray& text)
{
    return {text.constData(), std::size_t(text.size())};
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Could not read the company file %1: %2.")
                          .arg(path, file.errorString()));
    return file.readAll();
}

} // namespace

bool DateRange::admits(const QDate& date) const
{
    return isOpen() || !date.isValid() ||
           ((from.isNull() || date >= from) && (to.isNull() || date <= to));
}

bool RecordFilter::isOpen() const
{
    return range.isOpen() && txnIds.isEmpty() && modifiedFrom.isNull() && modifiedTo.isNull() &&
           deletedTypes.isEmpty();
}

// A moment QuickBooks writes with its offset from UTC is compared as the same
// moment; a filter's moment without one is the company's local time, as is
// a record's.
bool RecordFilter::admits(const RecordKeys& keys) const
{
    if (!txnIds.isEmpty())
        return txnIds.contains(keys.txnId);
    if (!deletedTypes.isEmpty() && !deletedTypes.contains(keys.deletedType))
        return false;
    if ((!modifiedFrom.isNull() || !modifiedTo.isNull()) &&
        (!keys.modified.isValid() || (!modifiedFrom.isNull() && keys.modified < modifiedFrom) ||
         (!modifiedTo.isNull() && keys.modified > modifiedTo)))
        return false;
    return range.admits(keys.date);
}

struct StandInCompany::IndexedRecord {
    qint64 offset = 0;
    qint64 size = 0;
    std::string_view name; // one of companyRecords' names
    RecordKeys keys;
    bool printsAsStored = false;
};

struct StandInCompany::Whole {
    QByteArray text; // parsed in place: the nodes point into it
    pugi::xml_document document;
    std::vector<pugi::xml_node> selected;
};

StandInCompany::StandInCompany(QString path) : m_path(std::move(path)) {}

StandInCompany::~StandInCompany() = default;

void StandInCompany::refresh()
{
    release();
    const QFileInfo info(m_path);
    // A file changed again within its modification time's tick keeps that
    // time, as an invoice edited and saved at once may keep its size: only a
    // time older than the reading by more than a tick tells it unchanged.
    const int tickSeconds = 2; // the coarsest file systems'
    if (m_size == info.size() && m_modified == info.lastModified() && m_modified.isValid() &&
        m_modified.addSecs(tickSeconds) < m_readAt)
        return;
    m_records.clear();
    m_whole.reset();
    m_size = -1;
    m_readAt = QDateTime::currentDateTime();
    load();
    m_size = info.size();
    m_modified = info.lastModified();
}

void StandInCompany::release()
{
    m_file.reset();
    if (m_whole)
        m_whole->selected.clear();
}

void StandInCompany::load()
{
    QByteArray text = readWhole(m_path);
    if (!loadIndex(text))
        loadWhole(std::move(text));
}

// Each record and the text around them are checked as a whole parse checks
// them; any fault is left to the whole parse, which names it.
bool StandInCompany::loadIndex(const QByteArray& text)
{
    const std::optional<std::vector<RecordSpan>> spans =
        findRecordSpans(view(text), companyRecords);
    if (!spans)
        return false;
    {
        QByteArray around = textAroundRecords(view(text), *spans);
        pugi::xml_document outline;
        if (parseWellFormedXml(outline, around.data(), size_t(around.size())))
            return false;
    }
    std::vector<IndexedRecord> records;
    records.reserve(spans->size());
    for (const RecordSpan& span : *spans) {
        const std::string_view stored =
            view(text).substr(std::size_t(span.begin), std::size_t(span.size()));
        m_recordText = text.mid(span.begin, span.size()); // parsed in place
        if (parseWellFormedXml(m_recordDocument, m_recordText.data(), size_t(m_recordText.size())))
            return false;
        const pugi::xml_node record = m_recordDocument.document_element();
        const std::string_view name = recordName(view(text), span);
        const auto known =
            std::find(companyRecords.names.begin(), companyRecords.names.end(), name);
        records.push_back(
            {span.begin, span.size(), *known, keysOf(record), printsAsStored(record, stored)});
    }
    m_records = std::move(records);
    return true;
}

void StandInCompany::loadWhole(QByteArray text)
{
    auto whole = std::make_unique<Whole>();
    whole->text = std::move(text);
    if (const auto fault =
            parseWellFormedXml(whole->document, whole->text.data(), size_t(whole->text.size()))) {
        throw Failure(QStringLiteral("The company file %1 is not a qbXML document: %2 at byte %3.")
                          .arg(m_path, fault->reason, QString::number(fault->offset)));
    }
    m_whole = std::move(whole);
}

std::vector<std::size_t> StandInCompany::select(const char* recordName, const RecordFilter& filter)
{
    std::vector<std::size_t> handles;
    if (m_whole) {
        const QByteArray path = QByteArrayLiteral("//") + recordName;
        for (const pugi::xpath_node& node : m_whole->document.select_nodes(path.constData())) {
            if (filter.isOpen() || filter.admits(keysOf(node.node()))) {
                handles.push_back(m_whole->selected.size());
                m_whole->selected.push_back(node.node());
            }
        }
        return handles;
    }
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const IndexedRecord& record = m_records[i];
        if (record.name == recordName && filter.admits(record.keys))
            handles.push_back(i);
    }
    return handles;
}

pugi::xml_node StandInCompany::record(std::size_t handle)
{
    if (m_whole)
        return m_whole->selected.at(handle);
    if (!readStored(handle) ||
        parseWellFormedXml(m_recordDocument, m_recordText.data(), size_t(m_recordText.size())))
        changedWhileRead();
    return m_recordDocument.document_element();
}

QByteArrayView StandInCompany::storedPrint(std::size_t handle)
{
    if (m_whole || !m_records.at(handle).printsAsStored)
        return {};
    // Not parsed again: a record that is not where it stood shows in its tags.
    const QByteArray name(m_records[handle].name.data(), qsizetype(m_records[handle].name.size()));
    if (!readStored(handle) || !m_recordText.startsWith('<' + name) ||
        !(m_recordText.endsWith("</" + name + '>') || m_recordText.endsWith("/>")))
        changedWhileRead();
    return m_recordText;
}

bool StandInCompany::readStored(std::size_t handle)
{
    const IndexedRecord& record = m_records.at(handle);
    if (!m_file) {
        m_file = std::make_unique<QFile>(m_path);
        // A buffered read would fetch a whole buffer for each record.
        if (!m_file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw Failure(QStringLiteral("Could not read the company file %1: %2.")
                              .arg(m_path, m_file->errorString()));
    }
    if (!m_file->seek(record.offset))
        return false;
    m_recordText = m_file->read(record.size);
    return m_recordText.size() == record.size;
}

void StandInCompany::changedWhileRead()
{
    m_size = -1; // read it again next time
    throw Failure(
        QStringLiteral("The company file %1 changed while it was read. Try again.").arg(m_path));
}

qint64 StandInCompany::storedSize(const std::vector<std::size_t>& handles) const
{
    if (m_whole)
        return m_whole->text.size();
    qint64 size = 0;
    for (std::size_t handle : handles)
        size += m_records[handle].size;
    return size;
}

} // namespace halvane
