#include "validate/KelvoraChoices.h"

#include "core/Text.h"
#include "data/Database.h"
#include "validate/MatchKeys.h"

namespace halvane {

namespace {

QString choiceQuery(MatchKind kind)
{
    return kind == MatchKind::Customer
               ? QStringLiteral("select c_number, c_name, c_phone from customer order by c_number")
               : QStringLiteral("select item_number, description, upc_number from inventory "
                                "order by item_number");
}

// A phone as stored; a UPC number in its plain form, and none where the
// column holds no number, which matching by UPC never finds either.
QString detailText(MatchKind kind, const QVariant& value)
{
    if (kind == MatchKind::Customer)
        return value.toString();
    const auto upc = storedNumber(value);
    return upc ? plainNumber(*upc) : QString();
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
    Statement rows = kelvora.prepare(choiceQuery(kind)).run();
    while (rows.next()) {
        const KelvoraChoice choice{rows.value(0).toLongLong(), rows.value(1).toString(),
                                   detailText(kind, rows.value(2))};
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
