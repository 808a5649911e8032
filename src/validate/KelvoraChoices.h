#pragma once

#include "data/MatchTable.h"

#include <QHash>
#include <QList>
#include <QString>

namespace halvane {

class Database;

// One Kelvora customer (number, name, phone) or item (number, description,
// UPC number) to choose from.
struct KelvoraChoice {
    qint64 number = 0;
    QString name;
    QString detail;
};

// Kelvora's customers or items as the operator picks one to match a
// QuickBooks key to, in number order.
class KelvoraChoices {
public:
    KelvoraChoices(Database& kelvora, MatchKind kind);

    const QList<KelvoraChoice>& all() const { return m_choices; }
    // The positions in all() of the choices whose number, name or detail holds
    // search anywhere, letter case and accents aside; every one for an empty search.
    QList<qsizetype> matching(const QString& search) const;
    // The choice with number, or null when Kelvora holds none.
    const KelvoraChoice* withNumber(qint64 number) const;

private:
    QList<KelvoraChoice> m_choices;
    QStringList m_searchable; // each choice's texts folded for search
    QHash<qint64, qsizetype> m_byNumber;
};

// text as a search compares it: case-folded and without accents, so that
// "Café" and "CAFE" read alike.
QString searchFolded(const QString& text);

} // namespace halvane
