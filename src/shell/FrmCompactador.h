#pragma once
// Backup window: zips a snapshot of the main database (backup::geraBackup, data/Backup.h), by
// hand into a chosen folder or, once a day at the first login, into "C:\TalvoBKP".
#include <QDate>
#include <QDialog>
#include <QListWidget>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The folder list: the subfolders of the open folder ("[..]" goes up); Enter or a double click opens one.
class ListaPastas : public QListWidget {
    Q_OBJECT
public:
    explicit ListaPastas(QWidget* pai = nullptr);
    QString pasta() const { return pasta_; }
    bool abre(const QString& pasta);     // false when it cannot be read (the list is kept)
signals:
    void pastaMudou(const QString& pasta);
private:
    QString pasta_;
};

// Opens in the installation's program folder ("C:\Talvo-Plus"), folders shown as "C:\...".
class FrmCompactador : public QDialog {
    Q_OBJECT
public:
    explicit FrmCompactador(QWidget* pai = nullptr);
    // The login's daily backup: starts the timer before the window is shown.
    void iniciaAutomatico();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void cmdCompactar_Click();
    void Timer1_Timer();
    void Drive1_Change();
    void habilita(bool sim);
    bool compacta(const QString& arquivoZip);
    bool marcaDia(const QDate& hoje, QString* erro);

    QComboBox* Drive1;
    ListaPastas* Dir1;
    QLabel* lblPasta;
    QLineEdit* NomeArquivo;
    QLabel* lblProgresso;
    QPushButton* cmdCompactar;
    QPushButton* Sair;
    QTimer* Timer1;      // started by the login before showing: the automatic backup
    QLineEdit* txtZip;   // receives the status lines
    bool ocupado_ = false;
};
