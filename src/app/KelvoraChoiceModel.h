#pragma once

#include "validate/KelvoraChoices.h"

#include <QAbstractTableModel>

namespace halvane {

// Kelvora's customers or items that hold the search text, one a row: number,
// name or description, phone or UPC number.
class KelvoraChoiceModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows the choices of kind that hold search; choices must outlive the model's use of them.
    void show(const KelvoraChoices& choices, MatchKind kind, const QString& search);
    // The choice in row, or null outside the rows.
    const KelvoraChoice* choiceAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const KelvoraChoices* m_choices = nullptr;
    MatchKind m_kind = MatchKind::Customer;
    QList<qsizetype> m_rows;
};

} // namespace halvane
