#include "FrmCadClientes.h"
#include "shop/CursorClientes.h"
#include "shop/CursorCaixa.h"
#include "pickers/Consulta.h"
#include "data/Globais.h"
#include "platform/Caminhos.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"
#include "shell/Acesso.h"
#include "shell/Janelas.h"
#include "shell/Module1.h"
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QStyle>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace catalogo {

namespace {
FichaPessoas fichaClientes()
{
    FichaPessoas f;
    f.tabela = QStringLiteral("CadClientes");
    f.consultaAbertura = QStringLiteral("Select * From CadClientes Order By Nome");
    f.quem = QStringLiteral("cliente");
    f.quemPlural = QStringLiteral("clientes");
    f.tituloExcluir = QStringLiteral("Excluir Cliente");
    f.padraoExcluir = msg::DefaultButton1;
    f.comCidade = true;
    f.nascimentoVisivel = true;
    f.observacaoEmLinhas = true;
    f.ordemEnter = {"Codigo", "nome", "nascimento", "rg", "cpf", "endereco", "bairro", "cidade", "estado", "cep",
                    "telefone", "celular", "email"};
    // A code once used is never given again while sales or debts carry it: a new client must not
    // inherit a deleted client's purchases.
    f.maiorCodigoSql = QStringLiteral(
        "SELECT max(n) FROM (SELECT max(CAST(Codigo AS INTEGER)) AS n FROM CadClientes"
        " UNION ALL SELECT max(CAST(CodCli AS INTEGER)) FROM MovCaixa"
        " UNION ALL SELECT max(CAST(CodCli AS INTEGER)) FROM MovProd)");
    return f;
}

// Bigger than any photo; a larger file is not read into memory.
constexpr qint64 FotoMaxima = 64LL * 1024 * 1024;
} // namespace

QPixmap fotoDoArquivo(const QString& caminho)
{
    if (caminho.trimmed().isEmpty()) return {};
    const QByteArray arquivo = QFile::encodeName(caminhos::local(caminho));
    // Opened without waiting and looked at before a byte is read: a FIFO would wait for a
    // writer, and a directory or a device is no picture.
    const int fd = ::open(arquivo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > FotoMaxima) {
        ::close(fd);
        return {};
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    QImageReader leitor(&f);
    const QImage imagem = leitor.read();
    return imagem.isNull() ? QPixmap() : QPixmap::fromImage(imagem);
}

FrmCadClientes::FrmCadClientes(QWidget* parent) : CadastroPessoas(frmCadClientes::dtaCadCli(), fichaClientes(), parent)
{
    monta();
    setObjectName("frmCadClientes");
    setWindowTitle("..:: Cadastros de Clientes ::..");
    // No close box, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    foto_ = botao("foto", QString(), this, "Localizar foto para cliente");
    foto_->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    CosulMovProd_ = botao("CosulMovProd", "&Compras", this);
    Divida_ = botao("Divida", QString::fromUtf8("Dívidas"), this);
    RelatFiados_ = botao("RelatFiados", "&Fiado", this);
    // The client's debts, on the client shown, when the settlement window is there.
    const bool comContas = shell::abridor("frmFiltraConta") != nullptr;
    Divida_->setEnabled(comContas);
    if (comContas) soNavegando({Divida_});
    // Every client's open credit sales, when the receivables report is there.
    const bool comFiados = shell::abridor("frmRelatReceber") != nullptr;
    RelatFiados_->setEnabled(comFiados);
    if (comFiados) soNavegando({RelatFiados_});
    const bool comCaixa = shell::abridor("frmMovCaixa") != nullptr;
    CosulMovProd_->setEnabled(comCaixa);
    if (comCaixa) soNavegando({CosulMovProd_});

    Picture1_ = new QFrame(this);
    Picture1_->setObjectName("Picture1");
    Picture1_->setFrameShape(QFrame::NoFrame);
    Image2_ = new QLabel(Picture1_);
    Image2_->setObjectName("Image2");
    Image2_->setScaledContents(true);
    Image2_->hide();
    auto* lf = new QVBoxLayout(Picture1_);
    lf->setContentsMargins(0, 0, 0, 0);
    lf->addWidget(Image2_);
    Picture1_->setFixedSize(120, 140);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName("Timer1");
    Timer1_->setInterval(1);
    Timer1_->setSingleShot(true);
    connect(Timer1_, &QTimer::timeout, this, &FrmCadClientes::mostraFoto);
    // Every change of the current client (a move, a find, a reading of the set) arms it.
    connect(&dados(), &ui::Dados::registroMudou, Timer1_, [t = Timer1_] { t->start(); });
    connect(&dados(), &ui::Dados::conjuntoMudou, Timer1_, [t = Timer1_] { t->start(); });

    auto* direita = new QVBoxLayout;
    direita->addWidget(Picture1_, 0, Qt::AlignHCenter);
    for (QPushButton* b : {foto_, Incluir_, Alterar_, Salvar_, Excluir_, CosulMovProd_, Localizar_, Cancelar_, Divida_,
                           RelatFiados_, Sair_})
        direita->addWidget(b);
    direita->addStretch(1);
    auto* raiz = new QHBoxLayout(this);
    raiz->addLayout(listaEFicha(), 1);
    raiz->addLayout(direita);

    connect(foto_, &QPushButton::clicked, this, &FrmCadClientes::foto);
    connect(CosulMovProd_, &QPushButton::clicked, this, &FrmCadClientes::CosulMovProd);
    connect(Divida_, &QPushButton::clicked, this, &FrmCadClientes::Divida_Click);
    connect(RelatFiados_, &QPushButton::clicked, this, [] {
        // Every client's, whoever is on screen.
        shell::abre(QStringLiteral("frmRelatReceber"));
    });
    DBGrid1_->installEventFilter(this);
    modulo1::instalaArrasto(this);   // held on the body, the left button drags the window
    abre();
    Timer1_->start();
}

FrmCadClientes::~FrmCadClientes()
{
    g::ClienteVenda = 0;   // however the window went
}

void FrmCadClientes::done(int r)
{
    g::ClienteVenda = 0;
    CadastroPessoas::done(r);
}

void FrmCadClientes::criaTabela() { frmCadClientes::criaTabelaClientes(); }

bool FrmCadClientes::vaiParaEscolhido(const QString& comeco)
{
    // The picker moves this very cursor and attaches the client to the sale.
    if (!consulta::cliente(comeco)) return false;
    dados().mudouRegistro();
    return true;
}

bool FrmCadClientes::gravaExtras(Cursor& c)
{
    return !fotoEscolhida_ || c.define("Foto", *fotoEscolhida_);
}

void FrmCadClientes::aoMudarModo(Modo m)
{
    // A new row or a dropped one: its photo is not chosen yet, and the box follows the row.
    if (m == Modo::Navegar || m == Modo::Incluir) fotoEscolhida_.reset();
    if (Timer1_) Timer1_->start();
}

bool FrmCadClientes::eventFilter(QObject* o, QEvent* e)
{
    if (o == DBGrid1_ && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Enter in the list opens the client's debts, as Divida does.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (Divida_->isEnabled()) Divida_->click();
            return true;
        }
    }
    return CadastroPessoas::eventFilter(o, e);
}

void FrmCadClientes::foto()
{
    if (modo() == Modo::Navegar) {
        msg::MsgBox(QString::fromUtf8("Para alterar a foto você deve clicar primeiro em ALTERAR"), msg::Exclamation,
                    "ERROR");
        return;
    }
    QFileDialog dialogo(this);
    dialogo.setObjectName("CommonDialog1");
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilter("Foto do Cliente (*.*)");
    modal::mostra(&dialogo);
    if (dialogo.result() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
    const QString arquivo = dialogo.selectedFiles().constFirst();
    fotoEscolhida_ = arquivo;
    const QPixmap p = fotoDoArquivo(arquivo);
    Image2_->setPixmap(p);
    Image2_->setVisible(!p.isNull());   // a file that is no picture: its path is kept all the same
}

void FrmCadClientes::mostraFoto()
{
    Timer1_->stop();
    QString caminho;
    if (fotoEscolhida_) caminho = *fotoEscolhida_;
    else if (modo() != Modo::Incluir && temRegistro()) caminho = cursor().campo("Foto").toString();
    const QPixmap p = fotoDoArquivo(caminho);
    if (p.isNull()) {
        Image2_->clear();
        Image2_->hide();
        return;
    }
    Image2_->setPixmap(p);
    Image2_->show();
}

void FrmCadClientes::Divida_Click()
{
    const shell::Abridor abre = shell::abridor("frmFiltraConta");
    // Not while a client is being typed in; with none shown the window opens empty.
    if (!abre || modo() != Modo::Navegar) return;
    abre();
}

void FrmCadClientes::CosulMovProd()
{
    const shell::Abridor abreCaixa = shell::abridor("frmMovCaixa");
    if (!abreCaixa || modo() != Modo::Navegar) return;
    if (!shell::ExigeAdministrador()) return;
    if (!temRegistro()) return;   // no current client: no purchases to list
    const QString codigo = cursor().campo("Codigo").toString();
    compartilhados::Compartilhado& dono = frmMovCaixa::dtaMovCaixa();
    Cursor& mc = dono.cursor();   // the cash book's own opening runs first
    mc.RecordSource = QStringLiteral("SELECT * FROM MovCaixa WHERE CodCli = ? ORDER BY NumVenda");
    mc.Parametros = {codigo};
    if (!mc.Refresh()) {
        const QString motivo = mc.erro().descricao;
        dono.libera();
        msg::MsgBox(QString::fromUtf8("Não foi possível ler as compras do cliente, Verifique!!!\n") + motivo,
                    msg::Critical);
        return;
    }
    abreCaixa();
    // The client's rows were for this look only: the next user of the journal gets it whole.
    if (dono.emUso()) dono.libera();
}

} // namespace catalogo
