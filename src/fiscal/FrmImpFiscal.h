#pragma once
// The fiscal printer's day and service operations outside a sale: one operation per opening.
#include <QDialog>

class QListWidget;
class QPushButton;

class FrmImpFiscal : public QDialog {
    Q_OBJECT
public:
    explicit FrmImpFiscal(QWidget* parent = nullptr);
    // Opens the window modally; the caller has already run the administrator check.
    static void mostra();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void executa();
    void posicionaSair();
    QListWidget* ListPar = nullptr;
    QPushButton* Sair = nullptr;
};
