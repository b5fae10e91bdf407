/*
 * Puts process-wide services into a known state for a test and gives them back when the guard
 * object dies. An installation guard points the paths and the environment at a temporary folder.
 * Others install themselves as the message service, the modal handler, the ending hook or the
 * clock. Destructors put back an empty or real setting, not the previous one, so two live guards
 * of one kind would disturb each other. Problems are mostly reported with ADD_FAILURE, which marks
 * the test as failed but lets it run on.
 */
#include "Harness.h"
#include "Dados.h"

#include "data/Banco.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "data/Instalacao.h"
#include "platform/Caminhos.h"
#include "platform/Encerrar.h"
#include "platform/Estilo.h"
#include "platform/Modal.h"
#include "platform/Relogio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

namespace teste {

// The qualified call reaches the base class; a bare notify would enter this override again without
// end.
bool Aplicacao::notify(QObject* o, QEvent* e)
{
    return modal::entrega([&] { return QApplication::notify(o, e); });
}

void garanteAplicacao()
{
    instalaVfsDeTeste();   // before any connection: the full-disk tests watch them all
    if (QCoreApplication::instance()) return;
    // A test program may bring a screen of its own ("offscreen:configfile=..."): kept.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen:")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and uses argv for its whole life, so these must
    // outlive this function; hence static.
    static int argc = 1;
    static char nome[] = "talvo-teste";
    static char* argv[] = {nome, nullptr};
    auto* app = new Aplicacao(argc, argv);
    app->setApplicationName("Talvo-Plus");
    // Otherwise the closing of one test's last window could ask the shared application to quit,
    // disturbing the event loops of later tests.
    app->setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    estilo::instala();
}

bool aguarda(std::function<bool()> pred, int ms)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the time, so it gets a last look after the final round of
    // events, and one that already holds returns true without processing any. The short sleep
    // keeps the wait from spinning.
    while (!pred()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// ---- Instalacao ----

Instalacao::Instalacao(bool criar)
{
    garanteAplicacao();
    // Connections, shared cursors and globals left by earlier work are dropped before the root
    // moves, so nothing opened under the old root is carried into the new one.
    banco::fechaTodos();
    compartilhados::liberaTodos();
    g::limpa();
    // The root is told twice: the variable serves code that reads the environment, such as
    // diario::pasta(), and defineRaiz serves the program's own path translation.
    qputenv("TALVO_ROOT", dir_.path().toUtf8());
    caminhos::defineRaiz(dir_.path());
    // With criar false the folder stays empty and CaminhoBanco keeps the cleared value; a test
    // then makes what files it needs.
    if (criar) {
        instalacao::Opcoes o;
        o.raiz = dir_.path();
        o.senhaAdmin = senhaAdmin();
        o.chaveCifra = chave();
        const auto r = instalacao::cria(o);
        if (!r.ok) ADD_FAILURE() << "instalação de teste: " << r.mensagem.toStdString();
        g::CaminhoBanco = caminhoWindowsPrincipal();
    }
}

// The body runs before dir_ is destroyed, so the databases are closed by the time the temporary
// folder is deleted.
Instalacao::~Instalacao()
{
    compartilhados::liberaTodos();
    banco::fechaTodos();
    g::limpa();
    caminhos::defineRaiz(QString());
    qunsetenv("TALVO_ROOT");
}

QString Instalacao::raiz() const { return dir_.path(); }
QString Instalacao::bancoPrincipal() const { return caminhos::local(caminhoWindowsPrincipal()); }
QString Instalacao::bancoLocal() const { return caminhos::local(QString::fromLatin1(banco::CaminhoLocal)); }

void Instalacao::sql(const QString& caminhoLinux, const QString& comando, const QVariantList& v) const
{
    Erro e;
    if (!banco::executa(caminhoLinux, comando, v, &e))
        ADD_FAILURE() << "SQL: " << comando.toStdString() << ": " << e.descricao.toStdString();
}

// ---- Mensagens ----

Mensagens::Mensagens() { msg::defineServico(this); }

// What is left in the queue was never matched. The service is withdrawn first, so no later box can
// reach this dying object.
Mensagens::~Mensagens()
{
    msg::defineServico(nullptr);
    for (const auto& i : fila_)
        ADD_FAILURE() << "caixa esperada e não mostrada: " << i.texto.toStdString();
}

// Boxes and text prompts share one queue, so their relative order is checked too. The empty text
// and the true are fillers that mostra does not read.
Mensagens& Mensagens::espera(const QString& texto, int resposta, bool parcial)
{
    fila_.push_back({false, texto, resposta, {}, true, parcial});
    return *this;
}

Mensagens& Mensagens::esperaEntrada(const QString& prompt, const QString& resposta, bool ok, bool parcial)
{
    fila_.push_back({true, prompt, 0, resposta, ok, parcial});
    return *this;
}

// The row is the button set and the column the default button: set 4 with DefaultButton2 gives n =
// 1, so botoes[4][1], No. Shorter sets repeat their last button, so a default past the end still
// gives a button that exists.
static int botaoPadrao(const msg::Caixa& c)
{
    const int n = c.padrao() == msg::DefaultButton2 ? 1 : c.padrao() == msg::DefaultButton3 ? 2 : 0;
    static const int botoes[6][3] = {
        {msg::OK, msg::OK, msg::OK},
        {msg::OK, msg::Cancel, msg::Cancel},
        {msg::Abort, msg::Retry, msg::Ignore},
        {msg::Yes, msg::No, msg::Cancel},
        {msg::Yes, msg::No, msg::No},
        {msg::Retry, msg::Cancel, msg::Cancel},
    };
    return botoes[qBound(0, c.botoes(), 5)][n];
}

int Mensagens::mostra(const msg::Caixa& c)
{
    mostradas_.push_back(c);
    if (!fila_.empty() && !fila_.front().entrada) {
        // A copy, because pop_front destroys the item whose answer is returned below. A box that
        // does not match leaves the front waiting, so it can still be met by a later one.
        const Item i = fila_.front();
        const bool bate = i.parcial ? c.texto.contains(i.texto) : c.texto == i.texto;
        if (bate) {
            fila_.pop_front();
            return i.resposta;
        }
    }
    if (!tolerar_)
        ADD_FAILURE() << "caixa inesperada: \"" << c.texto.toStdString() << "\" título \"" << c.titulo.toStdString()
                      << "\"" << (fila_.empty() ? std::string() : " (esperada: \"" + fila_.front().texto.toStdString() + "\")");
    return botaoPadrao(c);
}

// An unexpected prompt is answered as cancelled: ok is false and the text empty, whatever default
// the program offered. A scripted ok = false gives the same result without failing the test.
QString Mensagens::entrada(const QString& prompt, const QString& titulo, const QString& padrao, bool* ok)
{
    mostradas_.push_back({prompt, -1, titulo});
    if (!fila_.empty() && fila_.front().entrada) {
        const Item i = fila_.front();
        const bool bate = i.parcial ? prompt.contains(i.texto) : prompt == i.texto;
        if (bate) {
            fila_.pop_front();
            if (ok) *ok = i.ok;
            return i.ok ? i.textoResposta : QString();
        }
    }
    if (!tolerar_) ADD_FAILURE() << "entrada inesperada: \"" << prompt.toStdString() << "\"";
    if (ok) *ok = false;
    Q_UNUSED(padrao);
    return QString();
}

// ---- Modais ----

Modais::Modais()
{
    // The lambda holds this, so the destructor must remove it. Unexpected windows are also
    // recorded in abertas_, then closed so that the modal wait can end.
    modal::defineManipulador([this](QWidget* w) {
        const QString nome = w->objectName();
        abertas_ << nome;
        auto it = h_.find(nome);
        if (it != h_.end()) {
            it->second(w);
        } else {
            ADD_FAILURE() << "janela modal inesperada: " << nome.toStdString();
            w->close();
        }
    });
}

Modais::~Modais() { modal::defineManipulador({}); }

Modais& Modais::quando(const QString& objectName, std::function<void(QWidget*)> h)
{
    // A second handler for the same name replaces the first.
    h_[objectName] = std::move(h);
    return *this;
}

// ---- SemEncerrar / Relogio ----

SemEncerrar::SemEncerrar()
{
    // Throwing leaves the caller at once, so code after the ending does not run, as in a real
    // exit; the exit code travels in the exception.
    encerrar::defineManipulador([](int c) { throw ProgramaEncerrado(c); });
}
SemEncerrar::~SemEncerrar() { encerrar::defineManipulador({}); }

Relogio::Relogio(const QDateTime& t) { relogio::fixa(t); }
Relogio::~Relogio() { relogio::real(); }
void Relogio::avanca(int s) { relogio::avanca(s); }

} // namespace teste
