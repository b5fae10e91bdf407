#pragma once
// What every test stands on: a temporary installation, scripted message boxes,
// modal windows handled by name, the settable clock, the ending hook.
#include "data/Banco.h"
#include "platform/Mensagens.h"
#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>

namespace teste {

// Thrown by the replaced "end the program" hook.
struct ProgramaEncerrado : std::runtime_error {
    int codigo;
    explicit ProgramaEncerrado(int c) : std::runtime_error("programa encerrado"), codigo(c) {}
};

// A temporary installation root (TALVO_ROOT) with ConfBase.ini, both databases and the
// settings file, created by the installation code. Known admin password and cipher key.
class Instalacao {
public:
    explicit Instalacao(bool criar = true);
    ~Instalacao();
    QString raiz() const;
    QString bancoPrincipal() const;   // Linux path of "C:\Talvo-Plus\Base de dados.mdb"
    QString bancoLocal() const;       // Linux path of "C:\Talvo-Plus\BaseLocal.mdb"
    QString caminhoWindowsPrincipal() const { return QString::fromLatin1(banco::CaminhoPrincipal); }
    static QString senhaAdmin() { return "SENHA123"; }
    static QString chave() { return "123"; }
    // Runs SQL on a database (test fixtures); ADD_FAILURE on error.
    void sql(const QString& caminhoLinux, const QString& comando, const QVariantList& v = {}) const;
private:
    QTemporaryDir dir_;
};

// Scripted message service: each expected box names a text (exact, or a part of it when
// parcial=true) and the answer. An unexpected box fails the test and answers the default button.
class Mensagens : public msg::Servico {
public:
    Mensagens();
    ~Mensagens() override;  // fails the test when expected boxes were not shown
    Mensagens& espera(const QString& texto, int resposta = msg::OK, bool parcial = false);
    Mensagens& esperaEntrada(const QString& prompt, const QString& resposta, bool ok = true, bool parcial = true);
    // Every box shown, in order (also the unexpected ones).
    const std::vector<msg::Caixa>& mostradas() const { return mostradas_; }
    void tolerarInesperadas(bool t = true) { tolerar_ = t; }
    int mostra(const msg::Caixa& c) override;
    QString entrada(const QString& prompt, const QString& titulo, const QString& padrao, bool* ok) override;
    int pendentes() const { return int(fila_.size()); }
private:
    struct Item { bool entrada; QString texto; int resposta; QString textoResposta; bool ok; bool parcial; };
    std::deque<Item> fila_;
    std::vector<msg::Caixa> mostradas_;
    bool tolerar_ = false;
};

// Modal windows by objectName: the handler runs when the window shows modally and must close it.
class Modais {
public:
    Modais();
    ~Modais();
    Modais& quando(const QString& objectName, std::function<void(QWidget*)> h);
    QStringList abertas() const { return abertas_; }  // objectNames, in order
private:
    std::map<QString, std::function<void(QWidget*)>> h_;
    QStringList abertas_;
};

// Replaces the ending hook for the life of the object: ending throws ProgramaEncerrado.
class SemEncerrar {
public:
    SemEncerrar();
    ~SemEncerrar();
};

// The settable clock for the life of the object.
class Relogio {
public:
    explicit Relogio(const QDateTime& t);
    ~Relogio();
    void avanca(int s);
};

// The tests' application. The program ending inside a modal window throws ProgramaEncerrado
// from deep inside that window's wait; delivering each event through modal::entrega keeps the
// exception out of the event loop (it is thrown again once the wait is left). Running such
// tests as child processes was the other way: it would hide the windows from the test that
// drives them, and the ending is one of the paths most worth watching step by step.
class Aplicacao : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* o, QEvent* e) override;
};

// Ensures a QApplication exists (offscreen) for widget tests.
void garanteAplicacao();
// Processes events until pred() or timeout (ms).
bool aguarda(std::function<bool()> pred, int ms = 2000);
// Finds a child by objectName, failing the test when missing.
template <class T> T* filho(QWidget* w, const QString& nome) {
    T* c = w->findChild<T*>(nome);
    if (!c) throw std::runtime_error(("sem controle " + nome).toStdString());
    return c;
}

} // namespace teste
