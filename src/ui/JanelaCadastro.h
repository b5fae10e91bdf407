#pragma once
// A register window: a dialog over one record cursor, browsing it and adding or editing a
// record through bound boxes. Holds the rules every register window shares: the Enter keys,
// Esc and the close box dropping a pending edit, the skin applied on load and the release of
// its shared cursor when it unloads.
#include "Dados.h"
#include "Ligacoes.h"
#include "TeclaEnter.h"
#include "data/CursoresCompartilhados.h"
#include <QDialog>
#include <functional>
#include <memory>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace ui {

class JanelaCadastro : public QDialog {
    Q_OBJECT
public:
    enum class Modo { Navegar, Incluir, Editar };
    // What Esc does while a record is pending: drop it and stay, or leave as "Sair" does.
    enum class Esc { CancelaPrimeiro, Sai };

    ~JanelaCadastro() override;   // a shared cursor is released (its pending edit dropped)
    Modo modo() const { return modo_; }

protected:
    // Over a shared cursor, released when the window unloads; or over one of the window's own
    // (made here, before the views that subscribe to it).
    JanelaCadastro(compartilhados::Compartilhado& dono, QWidget* pai);
    explicit JanelaCadastro(QWidget* pai);

    Cursor& cursor() const { return dados_->cursor(); }
    Dados& dados() const { return *dados_; }
    Ligacoes& ligacoes() { return ligacoes_; }
    TeclaEnter* enter() const { return enter_; }
    QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai, const QString& dica = QString());
    // A row of buttons, in order, on a layout of their own.
    QHBoxLayout* fileira(const QList<QPushButton*>& botoes);
    // The window's layout: its parts top to bottom, then the row of its command buttons.
    void dispoe(const QList<QWidget*>& partes, const QList<QPushButton*>& botoes);
    // A text box named as the system names it; limite 0: no limit.
    QLineEdit* caixa(const QString& nome, QWidget* pai, int limite = 0);
    // Enter in each box moves the focus to the next one; in the last, to depois.
    void enterSegue(const QList<QWidget*>& caixas, QWidget* depois);
    // Controls enabled only while browsing, only while a record is pending, or shown only then.
    // Applied at each change of mode from now on (a window's load may leave some as designed).
    void soNavegando(const QList<QWidget*>& w) { soNavegando_ << w; }
    void soEditando(const QList<QWidget*>& w) { soEditando_ << w; }
    void visivelEditando(const QList<QWidget*>& w) { visivelEditando_ << w; }
    void visivelNavegando(const QList<QWidget*>& w) { visivelNavegando_ << w; }   // what an edit frame covers

    // The window's load: skin applied, the cursor pointed at the database and source and read.
    void carrega(const QString& banco, const QString& fonte, bool comSkin = true);

    // AddNew (a pending record dropped first), boxes cleared: Incluir.
    bool comecaInclusao();
    // Edit of the current record, AddNew when there is none: Editar.
    bool comecaEdicao();
    // The boxes into the pending record (taken up again when a failed store dropped it; the
    // changed boxes of an edit, all of a new record) and Update. A failure shows
    // mensagem + "\n" + the cursor's error, puts the focus on the box refused and keeps the mode.
    bool gravaCaixas(const QString& mensagem);
    // gravaCaixas in two halves, for a store inside the caller's transaction, where no message
    // may show: armazenaCaixas() takes the record up again, runs antes (fields of the caller's
    // own), stores the boxes and Updates, saying nothing (false: the cursor's erro() says why,
    // *recusada is the box refused, if any); concluiGravacao() then goes back to browsing.
    bool armazenaCaixas(const std::function<bool(Cursor&)>& antes, QWidget** recusada);
    void concluiGravacao();
    void cancela();   // pending record dropped, set read again, record shown: Navegar
    void sai();       // pending record dropped, the window closes

    void defineModo(Modo m);
    void defineEsc(Esc e) { esc_ = e; }
    virtual void aoMudarModo(Modo) {}   // what the sets above do not cover (a focus, say)
    virtual void mostraRegistro() { ligacoes_.mostra(cursor()); }

    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool retoma();   // the pending record begun again after a failed store
    void iniciaComum();

    QList<QWidget*> soNavegando_, soEditando_, visivelEditando_, visivelNavegando_;   // children of the window
    compartilhados::Compartilhado* dono_ = nullptr;
    std::unique_ptr<Cursor> proprio_;   // before dados_: its view subscribes at once
    Dados* dados_ = nullptr;
    Ligacoes ligacoes_;
    TeclaEnter* enter_ = nullptr;
    Modo modo_ = Modo::Navegar;
    Esc esc_ = Esc::CancelaPrimeiro;
    bool novo_ = false;   // the pending record is an AddNew
};

}
