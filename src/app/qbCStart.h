#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class qbCStart;
}

namespace halvane {

// Asks for the starting customer number of a customer export. It closes only
// through OK: once the export is under way it cannot be cancelled.
class qbCStart : public QDialog {
    Q_OBJECT

public:
    explicit qbCStart(QWidget* parent);
    ~qbCStart() override;

    // The number as typed; the export reads it.
    QString startingNumberText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::qbCStart> m_ui;
};

} // namespace halvane
