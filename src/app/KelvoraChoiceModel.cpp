#include "app/KelvoraChoiceModel.h"

namespace halvane {

namespace {

enum Column { NumberColumn, NameColumn, DetailColumn, ColumnCount };

} // namespace

void KelvoraChoiceModel::show(const KelvoraChoices& choices, MatchKind kind, const QString& search)
{
    beginResetModel();
    m_choices = &choices;
    m_kind = kind;
    m_rows = choices.matching(search);
    endResetModel();
}

const KelvoraChoice* KelvoraChoiceModel::choiceAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    return &m_choices->all().at(m_rows.at(row));
}

int KelvoraChoiceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int KelvoraChoiceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant KelvoraChoiceModel::data(const QModelIndex& index, int role) const
{
    const KelvoraChoice* choice = choiceAt(index.row());
    if (!choice || role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NumberColumn:
        return choice->number;
    case NameColumn:
        return choice->name;
    case DetailColumn:
        return choice->detail;
    }
    return {};
}

QVariant KelvoraChoiceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const bool customers = m_kind == MatchKind::Customer;
    switch (section) {
    case NumberColumn:
        return QStringLiteral("Number");
    case NameColumn:
        return customers ? QStringLiteral("Name") : QStringLiteral("Description");
    case DetailColumn:
        return customers ? QStringLiteral("Phone") : QStringLiteral("UPC");
    }
    return {};
}

} // namespace halvane
