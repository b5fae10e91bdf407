#include "Module1.h"

#include "Sessao.h"
#include "data/Banco.h"
#include "data/Criptografia.h"
#include "data/CursoresCompartilhados.h"
#include "data/ErroTexto.h"
#include "data/Esquema.h"
#include "data/Globais.h"
#include "data/Instalacao.h"
#include "data/Verificacao.h"
#include "platform/Caminhos.h"
#include "platform/CodePage.h"
#include "platform/Espera.h"
#include "platform/Mensagens.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace modulo1 {

bool LeConfBase(QString* erro)
{
    QFile f(caminhos::local(QString::fromLatin1(banco::CaminhoConfBase)));
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro) *erro = f.errorString();
        return false;
    }
    // The file comes from Windows: first line only (ended by CR, LF or CRLF), in its code
    // page, trailing blanks kept.
    QByteArray linha = f.readLine();
    const qsizetype fim = linha.indexOf('\r');
    if (fim >= 0) linha.truncate(fim);
    if (linha.endsWith('\n')) linha.chop(1);
    g::CaminhoBanco = cp1252::decodifica(linha);
    return true;
}

static void paraInicio(const QString& texto)
{
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    msg::MsgBox(texto, msg::Critical);
}

namespace {
// The databases the start relies on, each with the tables that make it one of this system.
struct Banco {
    QString caminho;
    QStringList tabelas;
};

// True when the file can be used; otherwise the user was told why (a lock: offered a retry).
bool bancoUtilizavel(const Banco& b, const QString& origem)
{
    for (;;) {
        const banco::Verificacao v = banco::verifica(b.caminho, b.tabelas);
        if (v) return true;
        erros::registra(QStringLiteral("inicio"), b.caminho + QStringLiteral(": ") + v.motivo
                                                      + (v.detalhe.isEmpty() ? QString() : QStringLiteral(" (") + v.detalhe + u')'));
        QString texto = QString::fromUtf8("Não foi possível usar o banco de dados \"%1\"%2: %3.")
                            .arg(b.caminho, origem, v.motivo);
        if (v.situacao == banco::Situacao::Bloqueada) {
            texto += QString::fromUtf8("\n\nFeche o outro programa que o está usando e tente novamente.");
            std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
            if (msg::MsgBox(texto, msg::RetryCancel | msg::Exclamation) == msg::Retry) continue;
            return false;
        }
        paraInicio(texto + QString::fromUtf8("\n\nO sistema não pode ser iniciado."));
        return false;
    }
}
bool bancosUtilizaveis()
{
    const QString origem = QString::fromUtf8(" (indicado em \"%1\")").arg(QString::fromLatin1(banco::CaminhoConfBase));
    if (!bancoUtilizavel({g::CaminhoBanco, {QStringLiteral("CadSenhas"), QStringLiteral("Usuario")}}, origem)) return false;
    if (!bancoUtilizavel({QString::fromLatin1(banco::CaminhoLocal), {QStringLiteral("ParamLocal")}}, QString())) return false;
    // The skins live in the file at the fixed path even when ConfBase.ini names another one.
    const QString temas = QString::fromLatin1(banco::CaminhoPrincipal);
    const QFileInfo arquivoTemas(caminhos::local(temas));
    if (arquivoTemas.exists()
        && arquivoTemas.canonicalFilePath() != QFileInfo(caminhos::local(g::CaminhoBanco)).canonicalFilePath()
        && !bancoUtilizavel({temas, {}}, QString()))
        return false;
    // The store's single row: the daily backup and the store data read it.
    Erro e;
    const QVariant linhas = banco::valor(g::CaminhoBanco, QStringLiteral("SELECT count(*) FROM Usuario"), {}, &e);
    if (!e && linhas.toInt() >= 1) return true;
    paraInicio(QString::fromUtf8("Não foi possível usar o banco de dados \"%1\"%2: o registro da loja (tabela Usuario) "
                                 "está faltando ou não pôde ser lido.\n\nO sistema não pode ser iniciado.")
                   .arg(g::CaminhoBanco, origem));
    return false;
}
} // namespace

int Main()
{
    QString erro;
    if (!LeConfBase(&erro)) {
        paraInicio(QString::fromUtf8("Não foi possível ler o arquivo de configuração \"%1\" (%2). "
                                     "O sistema não pode ser iniciado.")
                       .arg(QString::fromLatin1(banco::CaminhoConfBase), erro));
        return 2;
    }
    if (g::CaminhoBanco.trimmed().isEmpty()) {
        paraInicio(QString::fromUtf8("O arquivo de configuração \"%1\" não indica o banco de dados. "
                                     "O sistema não pode ser iniciado.")
                       .arg(QString::fromLatin1(banco::CaminhoConfBase)));
        return 4;
    }
    // Read once: a key lost or changed later cannot change how passwords are compared.
    // Without a key every password would be stored and compared in clear.
    if (!fixaChaveCifra()) {
        paraInicio(QString::fromUtf8("A chave de criptografia da instalação não está configurada em \"%1\". "
                                     "O sistema não pode ser iniciado.")
                       .arg(instalacao::arquivoConfiguracoes()));
        return 3;
    }
    // Before any window writes to them: a damaged, foreign or locked file is told as such.
    if (!bancosUtilizaveis()) return 4;
    // Older files get their newer columns before any window reads them. What could not be done
    // is only logged here: the settings' load meets the missing columns, tries again and says so.
    for (const QString& falha : esquema::atualizaBancos(g::CaminhoBanco)) erros::registra(QStringLiteral("inicio"), falha);
    shell::mostraLogin();
    return 0;
}

void fimDoPrograma()
{
    // Statements let go and files closed while the program's objects still live.
    compartilhados::liberaTodos();
    banco::fechaTodos();
}

namespace {
// Deferred, so the mouse release that gave the focus does not undo the selection.
void selecionaDepois(QLineEdit* caixa)
{
    QPointer<QLineEdit> p = caixa;
    QTimer::singleShot(0, caixa, [p] { if (p && p->hasFocus()) p->selectAll(); });
}

// A masked box is a line edit with an input mask here.
QLineEdit* caixaComFoco(bool mascarada)
{
    auto* caixa = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!caixa || caixa->inputMask().isEmpty() == mascarada) return nullptr;
    return caixa;
}
}

QLineEdit* caixaDeData(const QString& nome, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    selecionaAoEntrar(e);
    return e;
}

void SelecionaTexto()
{
    if (QLineEdit* c = caixaComFoco(false)) selecionaDepois(c);
}

void SelecionaMascara()
{
    if (QLineEdit* c = caixaComFoco(true)) selecionaDepois(c);
}

namespace {
class AoEntrar : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            if (auto* c = qobject_cast<QLineEdit*>(o)) selecionaDepois(c);
        return false;
    }
};

class Arrasto : public QObject {
public:
    using QObject::QObject;
    QPoint deslocamento;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            deslocamento = m->globalPosition().toPoint() - w->window()->pos();
        } else if (e->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (ArrastaJanela(m->buttons(), w->window()))
                w->window()->move(m->globalPosition().toPoint() - deslocamento);
        }
        return false;
    }
};
}

void selecionaAoEntrar(QLineEdit* caixa)
{
    caixa->installEventFilter(new AoEntrar(caixa));
}

void caixaDeSenha(QLineEdit* caixa)
{
    // The "*" comes from the program's style (platform/Estilo), under every skin.
    caixa->setEchoMode(QLineEdit::Password);
}

void corDeLink(QLabel* rotulo)
{
    // A style sheet of the label's own would beat the skin's whatever its rules say, so with no
    // skin the blue is the palette's, which a skin's colours replace.
    rotulo->setProperty("link", true);
    QPalette p = rotulo->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    rotulo->setPalette(p);
    // A label already dressed by its window's skin (shown inside it) takes the skin's link rule now.
    if (rotulo->testAttribute(Qt::WA_WState_Polished)) {
        rotulo->style()->unpolish(rotulo);
        rotulo->style()->polish(rotulo);
    }
}

void instalaArrasto(QWidget* janela)
{
    janela->installEventFilter(new Arrasto(janela));
}

bool ArrastaJanela(Qt::MouseButtons botoes, QWidget* janela)
{
    return janela && botoes == Qt::MouseButtons(Qt::LeftButton);
}

void AguardaSegundos(int segundos)
{
    espera::segundos(segundos);
}

}
