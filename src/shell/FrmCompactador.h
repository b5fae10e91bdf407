#pragma once
// Backup window: zips a snapshot of the main database, by hand into a chosen folder or, once a
// day at the first login, into "C:\TalvoBKP".
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QListWidget>
#include <QString>
#include <QVariant>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace backup {
inline constexpr const char* PastaAutomatica = "C:\\TalvoBKP";

// "BK" + ddmmyy + "-" + hhmm + ".zip"
QString nomeManual(const QDateTime& t);
// "C:\TalvoBKP\BK Dia dd-mm-yy Hora hh-mm.zip"
QString caminhoAutomatico(const QDateTime& t);

// Progress status lines: fields separated by "|", the action in field 2, the file in field 4,
// the percentage in field 7.
QString CampoStatusZip(const QString& texto, const QString& separador, int n);
int AcaoZip(const QString& linha);
QString ArquivoZip(const QString& linha);
int PercentualZip(const QString& linha);
QString NomeAcaoZip(int acao);
QString linhaStatus(int acao, const QString& arquivo, int percentual);
// "Zipando C:\DADOS\BASE.MDB -> 45%"
QString textoProgresso(const QString& linha);

// The day stored in Usuario.Data (invalid when empty or unreadable).
QDate lerData(const QVariant& v);

// Work files kept beside the archive while it is written, under these names only, so that a
// backup cut short (power, a kill) leaves nothing the next backup in that folder does not remove:
// the snapshot of the database, the archive before its check (libzip writes it as
// "<name>.XXXXXX" first).
inline constexpr const char* NomeInstantaneo = "~Talvo-Backup-em-andamento.mdb";
inline constexpr const char* NomeParcial = "~Talvo-Backup-em-andamento.zip";
// Removes what a backup cut short left in 'pasta' (Linux path).
void limpaRestos(const QString& pasta);

// Whether 'arquivoZip' (Linux path) may receive a backup.
enum class Destino {
    Livre,          // nothing there yet
    Substituivel,   // one of our archives: replaced once the user agrees
    Recusado,       // a folder, a database, a settings file or any other file: never replaced
};
// 'motivo' receives the Portuguese reason of a refusal.
Destino avaliaDestino(const QString& arquivoZip, const QString& caminhoBanco, QString* motivo = nullptr);
// Whether the file is a ZIP holding one database, as our backups are.
bool ehArquivoDeBackup(const QString& arquivo);

// Writes 'arquivoZip' (Linux path) holding a consistent snapshot of the database named by
// 'caminhoBanco' (as ConfBase.ini names it), under that file's own name, with that file's modes.
// The archive appears under its name only once read back whole; an archive of ours already there
// is replaced then, anything else is refused. 'status' receives the progress lines. False with
// the reason when any step failed (a full disk, a size limit), leaving no work file behind.
bool geraBackup(const QString& arquivoZip, const QString& caminhoBanco,
                const std::function<void(const QString&)>& status, QString* erro);
}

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
