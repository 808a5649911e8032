#include "app/MessageBoxOperator.h"

#include "app/StatusLine.h"
#include "app/WaitWithoutInput.h"
#include "app/qbCStart.h"

#include <QMessageBox>
#include <QScopeGuard>

namespace halvane {

namespace {

// Texts from QuickBooks or the database engine may hold markup-like text;
// they are shown as written.
int showBox(QWidget* window, QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(icon, title, text, buttons, window);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

} // namespace

MessageBoxOperator::MessageBoxOperator(QWidget* window, StatusLine& statusLine)
    : m_window(window), m_statusLine(statusLine)
{
}

void MessageBoxOperator::inform(const QString& text, const QString& title, MessageIcon icon)
{
    m_statusLine.flush();
    showBox(m_window, icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
            title, text, QMessageBox::Ok);
}

bool MessageBoxOperator::ask(const QString& text, const QString& title)
{
    m_statusLine.flush();
    return showBox(m_window, QMessageBox::NoIcon, title, text,
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool MessageBoxOperator::askNoByDefault(const QString& text, const QString& title)
{
    m_statusLine.flush();
    return showBox(m_window, QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxOperator::status(const QString& text)
{
    m_statusLine.setText(text);
}

void MessageBoxOperator::progress(qint64 done, qint64 total)
{
    m_statusLine.setProgress(done, total);
}

std::optional<QString> MessageBoxOperator::askStartingNumber()
{
    qbCStart dialog(m_window);
    dialog.exec();
    return dialog.startingNumberText();
}

void MessageBoxOperator::waitForQuickBooks(const std::function<void()>& exchange)
{
    m_statusLine.setBusy(true);
    const auto idle = qScopeGuard([this] { m_statusLine.setBusy(false); });
    waitWithoutInput(exchange);
}

} // namespace halvane
