#include "app/qbMatch.h"

#include "core/CommandOutcome.h"

#include "app/FormScale.h"
#include "app/KelvoraChoiceModel.h"
#include "core/CommandOutcome.h"
#include "core/Dates.h"
#include "core/Session.h"
#include "core/Text.h"
#include "data/KelvoraStore.h"
#include "ui_qbMatch.h"
#include "validate/MatchMemory.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTabWidget>
#include <algorithm>

namespace halvane {

namespace {

// Each row of a list keeps the position of its key or match.
constexpr int positionRole = Qt::UserRole;

KelvoraChoices readChoices(const Settings& settings, MatchKind kind)
{
    KelvoraStore kelvora(settings.PM_PATH);
    return KelvoraChoices(kelvora.database(), kind);
}

// A match whose mode is no number is never used; it stays listed, to forget.
QString noModeCaption(const RememberedMatch& match)
{
    return match.mode.isEmpty() ? QStringLiteral("(no mode: never used)")
                                : QStringLiteral("(\"%1\" is no mode: never used)").arg(match.mode);
}

// The settings dialog's name of the mode a match was made under.
QString modeCaption(const RememberedMatch& match)
{
    if (match.kind == MatchKind::Customer) {
        const auto mode = namedCustomerMatch(match.mode);
        if (!mode)
            return noModeCaption(match);
        return *mode == CustomerMatch::Phone ? QStringLiteral("Name: Phone Number")
                                             : QStringLiteral("Customer Name");
    }
    const auto mode = namedItemMatch(match.mode);
    if (!mode)
        return noModeCaption(match);
    switch (*mode) {
    case ItemMatch::Description:
        return QStringLiteral("Description");
    case ItemMatch::ItemNumber:
        return QStringLiteral("Name: SKU Number");
    case ItemMatch::Upc:
        return QStringLiteral("Name: UPC Number");
    }
    return {};
}

void fitColumns(QTreeView* list)
{
    for (int column = 0; column < list->header()->count(); ++column)
        list->resizeColumnToContents(column);
}

} // namespace

qbMatch::qbMatch(Database& staging, const Settings& settings, QWidget* parent)
    : QDialog(parent), m_staging(staging), m_settings(settings),
      m_customers(readChoices(settings, MatchKind::Customer)),
      m_items(readChoices(settings, MatchKind::Item)), m_choices(new KelvoraChoiceModel(this))
{
    Ui::qbMatch ui;
    ui.setupUi(this);
    m_form = {.tabs = ui.matchTabs,
              .customerList = ui.customerList,
              .itemList = ui.itemList,
              .kelvoraLabel = ui.kelvoraLabel,
              .searchField = ui.searchField,
              .kelvoraList = ui.kelvoraList,
              .rememberButton = ui.rememberButton,
              .rememberedList = ui.rememberedList,
              .forgetButton = ui.forgetButton,
              .closeButton = ui.closeButton};
    scaleFormToFont(this);
    setFixedSize(size());
    m_form.kelvoraList->setModel(m_choices);

    for (QWidget* watched : std::initializer_list<QWidget*>{
             m_form.customerList, m_form.itemList, m_form.searchField, m_form.rememberedList})
        watched->installEventFilter(this);
    for (const MatchKind kind : {MatchKind::Customer, MatchKind::Item}) {
        connect(listOf(kind), &QTreeWidget::currentItemChanged, this, [this, kind] { pick(kind); });
        connect(listOf(kind), &QTreeWidget::itemActivated, m_form.searchField,
                qOverload<>(&QWidget::setFocus));
    }
    connect(m_form.searchField, &QLineEdit::textChanged, this, &qbMatch::search);
    connect(m_form.searchField, &QLineEdit::returnPressed, this, &qbMatch::remember);
    connect(m_form.kelvoraList, &QTreeView::activated, this, &qbMatch::remember);
    connect(m_form.kelvoraList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &qbMatch::showWhetherChosen);
    connect(m_form.rememberButton, &QPushButton::clicked, this, &qbMatch::remember);
    connect(m_form.forgetButton, &QPushButton::clicked, this, &qbMatch::forget);
    connect(m_form.closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_form.tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        (tab == 0 ? static_cast<QWidget*>(listOf(m_picked)) : m_form.rememberedList)->setFocus();
    });

    showUnmatched();
    showRemembered();
    pick(m_unmatched.customers.isEmpty() && !m_unmatched.items.isEmpty() ? MatchKind::Item
                                                                         : MatchKind::Customer);
    listOf(m_picked)->setFocus();
}

qbMatch::~qbMatch() = default;

QTreeWidget* qbMatch::listOf(MatchKind kind) const
{
    return kind == MatchKind::Customer ? m_form.customerList : m_form.itemList;
}

const QList<UnmatchedKey>& qbMatch::keysOf(MatchKind kind) const
{
    return kind == MatchKind::Customer ? m_unmatched.customers : m_unmatched.items;
}

void qbMatch::showUnmatched()
{
    m_unmatched = unmatchedKeys(m_staging, m_settings);
    for (const MatchKind kind : {MatchKind::Customer, MatchKind::Item}) {
        QTreeWidget* list = listOf(kind);
        const QSignalBlocker quiet(list);
        const int previousRow = list->currentIndex().row();
        list->clear();
        const QList<UnmatchedKey>& keys = keysOf(kind);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            auto* row =
                new QTreeWidgetItem(list, {keys[i].stagedText, QString::number(keys[i].lines),
                                           plainNumber(keys[i].quantity)});
            row->setData(0, positionRole, i);
            row->setTextAlignment(1, Qt::AlignRight);
            row->setTextAlignment(2, Qt::AlignRight);
        }
        fitColumns(list);
        // The key after the one just matched takes its place.
        if (!keys.isEmpty())
            list->setCurrentItem(list->topLevelItem(qBound(0, previousRow, int(keys.size()) - 1)));
    }
}

void qbMatch::showRemembered()
{
    m_remembered = rememberedMatches(m_staging, MatchKind::Customer);
    m_remembered << rememberedMatches(m_staging, MatchKind::Item);
    std::sort(m_remembered.begin(), m_remembered.end(),
              [](const RememberedMatch& a, const RememberedMatch& b) { return a.id > b.id; });
    QTreeWidget* list = m_form.rememberedList;
    list->clear();
    for (qsizetype i = 0; i < m_remembered.size(); ++i) {
        const RememberedMatch& match = m_remembered[i];
        const bool customer = match.kind == MatchKind::Customer;
        const KelvoraChoice* record =
            (customer ? m_customers : m_items).withNumber(match.kelvoraNumber);
        auto* row = new QTreeWidgetItem(
            list, {customer ? QStringLiteral("Customer") : QStringLiteral("Item"), match.qbText,
                   modeCaption(match), QString::number(match.kelvoraNumber),
                   record ? record->name : QStringLiteral("(no longer in Kelvora)"),
                   operatorMoment(match.madeAt)});
        row->setData(0, positionRole, i);
    }
    fitColumns(list);
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    m_form.forgetButton->setEnabled(list->topLevelItemCount() > 0);
}

void qbMatch::pick(MatchKind kind)
{
    m_picked = kind;
    // One key is picked at a time; the other list shows none as chosen.
    listOf(kind == MatchKind::Customer ? MatchKind::Item : MatchKind::Customer)->clearSelection();
    if (QTreeWidgetItem* current = listOf(kind)->currentItem())
        current->setSelected(true);
    m_form.kelvoraLabel->setText(kind == MatchKind::Customer ? QStringLiteral("Kelvora customers")
                                                             : QStringLiteral("Kelvora items"));
    search();
}

void qbMatch::search()
{
    const QString typed = m_form.searchField->text();
    m_choices->show(m_picked == MatchKind::Customer ? m_customers : m_items, m_picked, typed);
    // The first that holds what the operator typed is chosen; the whole list
    // shown for an empty search has nothing chosen until they move to a row.
    if (!typed.isEmpty() && m_choices->rowCount() > 0)
        m_form.kelvoraList->setCurrentIndex(m_choices->index(0, 0));
    fitColumns(m_form.kelvoraList);
    showWhetherChosen();
}

void qbMatch::moveChoice(int step)
{
    const int rows = m_choices->rowCount();
    if (rows == 0)
        return;
    // With none chosen yet, the first is the one moved to.
    const int chosen = chosenRow();
    const int row = chosen < 0 ? 0 : qBound(0, chosen + step, rows - 1);
    m_form.kelvoraList->setCurrentIndex(m_choices->index(row, 0));
}

int qbMatch::chosenRow() const
{
    // A row the view only gave the focus to, as it does on Tab, is not chosen.
    const QModelIndexList chosen = m_form.kelvoraList->selectionModel()->selectedRows();
    return chosen.isEmpty() ? -1 : chosen.first().row();
}

const KelvoraChoice* qbMatch::chosenChoice() const
{
    return m_choices->choiceAt(chosenRow());
}

void qbMatch::showWhetherChosen()
{
    m_form.rememberButton->setEnabled(listOf(m_picked)->currentItem() && chosenChoice());
}

QString qbMatch::changesSummary() const
{
    if (m_made == 0 && m_forgotten == 0)
        return QStringLiteral("No match made or forgotten.");
    QStringList changes;
    if (m_made != 0)
        changes << counted(m_made, QStringLiteral("match"), QStringLiteral("matches")) +
                       QStringLiteral(" made");
    if (m_forgotten != 0)
        changes << (m_made != 0 ? QString::number(m_forgotten)
                                : counted(m_forgotten, QStringLiteral("match"),
                                          QStringLiteral("matches"))) +
                       QStringLiteral(" forgotten");
    return changes.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void qbMatch::remember()
{
    const QTreeWidgetItem* key = listOf(m_picked)->currentItem();
    const KelvoraChoice* choice = chosenChoice();
    if (!key || !choice)
        return;
    const UnmatchedKey& unmatched = keysOf(m_picked).at(key->data(0, positionRole).toInt());
    rememberMatch(m_staging, m_settings, m_picked, unmatched.stagedText, choice->number);
    ++m_made;
    showUnmatched();
    showRemembered();
    m_form.searchField->clear();
    // With every key of one list matched, the other list's keys come next.
    const MatchKind other = m_picked == MatchKind::Customer ? MatchKind::Item : MatchKind::Customer;
    pick(keysOf(m_picked).isEmpty() && !keysOf(other).isEmpty() ? other : m_picked);
    m_form.searchField->setFocus();
}

void qbMatch::forget()
{
    QTreeWidgetItem* match = m_form.rememberedList->currentItem();
    if (!match)
        return;
    const int row = m_form.rememberedList->indexOfTopLevelItem(match);
    forgetMatchAndItsNumbers(m_staging, m_remembered.at(match->data(0, positionRole).toInt()));
    ++m_forgotten;
    showRemembered();
    QTreeWidget* list = m_form.rememberedList;
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(qMin(row, list->topLevelItemCount() - 1)));
    showUnmatched();
    pick(m_picked);
}

bool qbMatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_form.customerList)
            pick(MatchKind::Customer);
        else if (watched == m_form.itemList)
            pick(MatchKind::Item);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Up and Down in the search field choose among what it found.
        if (watched == m_form.searchField && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            moveChoice(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
        if (watched == m_form.rememberedList && key == Qt::Key_Delete) {
            forget();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace halvane
