#include "validate/KelvoraChoices.h"

#include "core/Text.h"
#include "data/Database.h"

namespace halvane {

namespace {

QString choiceQuery(MatchKind kind)
{
    return kind == MatchKind::Customer
               ? QStringLiteral("select c_number, c_name, c_phone from customer order by c_number")
               : QStringLiteral("select item_number, description, upc_number from inventory "
                                "order by item_number");
}

// A UPC number is stored as a number; it is shown and searched in its plain form.
QString detailText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double)
        return plainNumber(value.toDouble());
    return value.toString();
}

} // namespace

QString searchFolded(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    }
    return folded.toCaseFolded();
}

KelvoraChoices::KelvoraChoices(Database& kelvora, MatchKind kind)
{
    QSqlQuery rows = kelvora.query(choiceQuery(kind));
    while (Database::next(rows)) {
        const KelvoraChoice choice{rows.value(0).toLongLong(), rows.value(1).toString(),
                                   detailText(rows.value(2))};
        m_byNumber.insert(choice.number, m_choices.size());
        m_searchable << searchFolded(QString::number(choice.number) + QLatin1Char('\n') +
                                     choice.name + QLatin1Char('\n') + choice.detail);
        m_choices << choice;
    }
}

QList<qsizetype> KelvoraChoices::matching(const QString& search) const
{
    const QString wanted = searchFolded(search);
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < m_searchable.size(); ++i) {
        if (m_searchable.at(i).contains(wanted))
            positions << i;
    }
    return positions;
}

const KelvoraChoice* KelvoraChoices::withNumber(qint64 number) const
{
    const auto position = m_byNumber.constFind(number);
    return position == m_byNumber.constEnd() ? nullptr : &m_choices.at(*position);
}

} // namespace halvane
