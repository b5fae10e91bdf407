#include "FrmCompactador.h"

#include "Aparencia.h"
#include "Configuracao.h"
#include "data/Banco.h"
#include "FrmUsuario.h"
#include "data/Globais.h"
#include "platform/Caminhos.h"
#include "platform/Mensagens.h"
#include "platform/Relogio.h"
#include "platform/Zip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace backup {

QString nomeManual(const QDateTime& t)
{
    return QStringLiteral("BK") + t.date().toString(QStringLiteral("ddMMyy")) + QLatin1Char('-') +
           t.time().toString(QStringLiteral("HHmm")) + QStringLiteral(".zip");
}

QString caminhoAutomatico(const QDateTime& t)
{
    return QString::fromLatin1(PastaAutomatica) + QStringLiteral("\\BK Dia ") +
           t.date().toString(QStringLiteral("dd-MM-yy")) + QStringLiteral(" Hora ") +
           t.time().toString(QStringLiteral("HH-mm")) + QStringLiteral(".zip");
}

QString CampoStatusZip(const QString& texto, const QString& separador, int n)
{
    const QStringList campos = texto.split(separador);
    return n >= 1 && n <= campos.size() ? campos[n - 1] : QString();
}

namespace {
// The leading number of a text (0 when there is none), to the nearest whole number.
int numeroInicial(const QString& t)
{
    int i = 0;
    while (i < t.size() && t[i].isSpace()) ++i;
    int inicio = i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    while (i < t.size() && t[i].isDigit()) ++i;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i].isDigit()) ++i;
    }
    bool ok = false;
    const double v = t.mid(inicio, i - inicio).toDouble(&ok);
    return ok ? int(std::nearbyint(v)) : 0;
}
} // namespace

int AcaoZip(const QString& linha) { return numeroInicial(CampoStatusZip(linha, "|", 2)); }
QString ArquivoZip(const QString& linha) { return CampoStatusZip(linha, "|", 4); }
int PercentualZip(const QString& linha) { return numeroInicial(CampoStatusZip(linha, "|", 7)); }

QString NomeAcaoZip(int acao)
{
    switch (acao) {
    case 10: return QStringLiteral("Procurando");
    case 11: return QStringLiteral("Comentário");
    case 12: return QStringLiteral("Zipando");
    case 13: return QStringLiteral("Zipado");
    case 14: return QStringLiteral("Deszipando");
    case 15: return QStringLiteral("Deszipado");
    case 16: return QStringLiteral("Testando");
    case 17: return QStringLiteral("Testado");
    case 18: return QStringLiteral("Deletando");
    case 19: return QStringLiteral("Deletado");
    case 20: return QStringLiteral("Troca Disco");
    case 21: return QStringLiteral("Visualizar");
    case 22: return QStringLiteral("Erro");
    case 23: return QStringLiteral("Aviso");
    case 24: return QStringLiteral("Sobrescrever");
    case 25: return QStringLiteral("Copiando");
    case 26: return QStringLiteral("Copiado");
    case 255: return QStringLiteral("Abortando");
    default: return QStringLiteral("-=Desconhecido=-");
    }
}

QString linhaStatus(int acao, const QString& arquivo, int percentual)
{
    return QStringLiteral("|%1||%2|||%3").arg(acao).arg(arquivo).arg(percentual);
}

QString textoProgresso(const QString& linha)
{
    return NomeAcaoZip(AcaoZip(linha)) + QLatin1Char(' ') + ArquivoZip(linha) + QStringLiteral(" -> ") +
           QString::number(PercentualZip(linha)) + QLatin1Char('%');
}

QDate lerData(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    const QString t = v.toString().trimmed();
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid()) d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    return d;
}

namespace {
QString nomeDoArquivo(const QString& caminhoWindows)
{
    const qsizetype i = std::max(caminhoWindows.lastIndexOf('\\'), caminhoWindows.lastIndexOf('/'));
    return caminhoWindows.mid(i + 1);
}

// A consistent copy of the live file, its indexes ordered as the original's.
bool instantaneo(const QString& origem, const QString& destino, QString* erro)
{
    Erro e;
    if (banco::copiaConsistente(origem, destino, &e)) return true;
    *erro = e.descricao;
    return false;
}
} // namespace

bool geraBackup(const QString& arquivoZip, const QString& caminhoBanco,
                const std::function<void(const QString&)>& status, QString* erro)
{
    auto avisa = [&](int acao, int pct) {
        if (status) status(linhaStatus(acao, caminhoBanco, pct));
    };
    auto falha = [&](const QString& motivo) {
        avisa(22, 0);
        if (erro) *erro = motivo;
        return false;
    };
    avisa(10, 0);
    const QString origem = caminhos::local(caminhoBanco);
    if (caminhoBanco.trimmed().isEmpty() || !QFileInfo(origem).isFile())
        return falha(QStringLiteral("O banco de dados \"%1\" não foi encontrado.").arg(caminhoBanco));
    QTemporaryDir temporaria;
    if (!temporaria.isValid())
        return falha(QStringLiteral("Não foi possível criar uma pasta temporária (%1).").arg(temporaria.errorString()));
    const QString interno = nomeDoArquivo(caminhoBanco);
    const QString copia = temporaria.filePath(interno);
    QString motivo;
    if (!instantaneo(origem, copia, &motivo))
        return falha(QStringLiteral("Não foi possível ler o banco de dados \"%1\" (%2).").arg(caminhoBanco, motivo));
    avisa(12, 0);
    const bool ok = zipar::compacta(arquivoZip, copia, interno, 3,
                                  [&](double pct) { avisa(12, int(std::nearbyint(pct))); }, &motivo);
    if (!ok) return falha(motivo);
    avisa(13, 100);
    return true;
}

} // namespace backup

// ---------------------------------------------------------------------------------------------

ListaPastas::ListaPastas(QWidget* pai) : QListWidget(pai)
{
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item) abre(item->data(Qt::UserRole).toString());
    });
}

bool ListaPastas::abre(const QString& pasta)
{
    QDir d(pasta);
    if (pasta.isEmpty() || !d.exists() || !d.isReadable()) return false;
    pasta_ = d.absolutePath();
    clear();
    if (!d.isRoot()) {
        auto* acima = new QListWidgetItem(QStringLiteral("[..]"), this);
        acima->setData(Qt::UserRole, QFileInfo(pasta_).absolutePath());
    }
    for (const QFileInfo& f : d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(f.fileName(), this);
        item->setData(Qt::UserRole, f.absoluteFilePath());
    }
    if (count() > 0) setCurrentRow(0);
    emit pastaMudou(pasta_);
    return true;
}

FrmCompactador::FrmCompactador(QWidget* pai) : QDialog(pai)
{
    setObjectName("frmCompactador");
    setWindowTitle(QStringLiteral("Gerador de Backup - Talvo-PLUS"));

    Drive1 = new QComboBox;
    Drive1->setObjectName("Drive1");
    Dir1 = new ListaPastas;
    Dir1->setObjectName("Dir1");
    lblPasta = new QLabel;
    lblPasta->setObjectName("lblPasta");
    auto* rotulo = new QLabel(QStringLiteral("Nome do Arquivo"));
    NomeArquivo = new QLineEdit;
    NomeArquivo->setObjectName("NomeArquivo");
    rotulo->setBuddy(NomeArquivo);
    lblProgresso = new QLabel;
    lblProgresso->setObjectName("lblProgresso");
    lblProgresso->setAlignment(Qt::AlignCenter);
    lblProgresso->setWordWrap(true);
    lblProgresso->setMinimumHeight(60);
    lblProgresso->setStyleSheet(QStringLiteral("background-color: black; color: yellow; font-weight: bold;"));
    cmdCompactar = new QPushButton(QStringLiteral("&Gravar"));
    cmdCompactar->setObjectName("cmdCompactar");
    Sair = new QPushButton(QStringLiteral("&Sair"));
    Sair->setObjectName("Sair");
    for (QPushButton* b : {cmdCompactar, Sair}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1);
    txtZip = new QLineEdit(this);
    txtZip->setObjectName("txtZip");
    txtZip->hide();

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdCompactar);
    botoes->addWidget(Sair);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Drive1);
    l->addWidget(lblPasta);
    l->addWidget(Dir1, 1);
    l->addWidget(rotulo);
    l->addWidget(NomeArquivo);
    l->addWidget(lblProgresso);
    l->addLayout(botoes);
    resize(460, 420);

    connect(Dir1, &ListaPastas::pastaMudou, lblPasta, &QLabel::setText);
    connect(Drive1, &QComboBox::activated, this, &FrmCompactador::Drive1_Change);
    connect(cmdCompactar, &QPushButton::clicked, this, &FrmCompactador::cmdCompactar_Click);
    connect(Sair, &QPushButton::clicked, this, &FrmCompactador::reject);
    connect(Timer1, &QTimer::timeout, this, &FrmCompactador::Timer1_Timer);
    connect(txtZip, &QLineEdit::textChanged, this, [this](const QString& linha) {
        lblProgresso->setText(backup::textoProgresso(linha));
        // Redrawn while the archive is written; the buttons are disabled meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    NomeArquivo->installEventFilter(this);

    // Load.
    shell::aplicaSkin(this);
    NomeArquivo->setText(backup::nomeManual(relogio::agora()));

    // Drives: the file system, then each drive of the installation.
    Drive1->addItem(QStringLiteral("/"), QStringLiteral("/"));
    const QDir dispositivos(caminhos::raiz() + QStringLiteral("/dosdevices"));
    for (const QFileInfo& f : dispositivos.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (f.fileName().size() == 2 && f.fileName()[1] == ':')
            Drive1->addItem(f.fileName().toLower(), f.absoluteFilePath());
    const QString atual = QDir::currentPath();
    int melhor = 0;
    for (int i = 1; i < Drive1->count(); ++i) {
        const QString raiz = Drive1->itemData(i).toString();
        if (atual == raiz || atual.startsWith(raiz + QLatin1Char('/'))) melhor = i;
    }
    Drive1->setCurrentIndex(melhor);
    Dir1->abre(atual);
}

void FrmCompactador::Drive1_Change()
{
    Dir1->abre(Drive1->currentData().toString());
}

void FrmCompactador::habilita(bool sim)
{
    cmdCompactar->setEnabled(sim);
    Sair->setEnabled(sim);
    NomeArquivo->setEnabled(sim);
}

bool FrmCompactador::compacta(const QString& arquivoZip)
{
    ocupado_ = true;
    QString erro;
    const bool ok = backup::geraBackup(arquivoZip, g::CaminhoBanco,
                                       [this](const QString& linha) { txtZip->setText(linha); }, &erro);
    ocupado_ = false;
    if (!ok)
        msg::MsgBox(QStringLiteral("O backup não foi gerado.\n%1").arg(erro), msg::Critical, windowTitle());
    return ok;
}

void FrmCompactador::cmdCompactar_Click()
{
    const QString nome = NomeArquivo->text().trimmed();
    if (nome.isEmpty() || nome.contains('/') || nome.contains('\\') || nome == "." || nome == "..") {
        msg::MsgBox(QStringLiteral("Informe o nome do arquivo de backup, sem pastas. Ex.: %1")
                        .arg(backup::nomeManual(relogio::agora())),
                    msg::Exclamation, windowTitle());
        NomeArquivo->setFocus();
        return;
    }
    habilita(false);
    const bool ok = compacta(QDir(Dir1->pasta()).filePath(nome));
    lblProgresso->clear();
    habilita(true);
    // A failed backup keeps the window open for another folder or name.
    if (ok) accept();
}

void FrmCompactador::Timer1_Timer()
{
    Timer1->stop();   // once per showing
    Cursor& u = frmUsuario::DtaUsuario().cursor();
    if (!u.Refresh() || u.EOF_() || !u.temCampo("Data")) return;
    const QDate hoje = relogio::hoje();
    if (backup::lerData(u.campo("Data")) == hoje) return;   // the window stays for a manual backup
    habilita(false);
    // The day is marked before zipping: a failed backup is not tried again the same day.
    if (u.Edit()) {
        if (!u.define("Data", hoje) || !u.Update()) (void)u.CancelUpdate();
    }
    // Read again for the next user of the store record; the backup goes on either way.
    (void)u.Refresh();
    frmUsuario::DtaUsuario().libera();

    const QString destino = caminhos::local(backup::caminhoAutomatico(relogio::agora()));
    QDir().mkpath(QFileInfo(destino).absolutePath());
    compacta(destino);
    lblProgresso->clear();
    habilita(true);
    accept();
}

bool FrmCompactador::eventFilter(QObject* o, QEvent* e)
{
    if (o == NomeArquivo && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void FrmCompactador::reject()
{
    if (!ocupado_) QDialog::reject();
}

void FrmCompactador::closeEvent(QCloseEvent* e)
{
    if (ocupado_) e->ignore();
    else QDialog::closeEvent(e);
}
