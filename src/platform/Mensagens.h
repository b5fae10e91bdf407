#pragma once
// The message-box and input-box service. Every box of the system goes through here,
// so tests can script the answers.
#include <QString>
#include <memory>

class QWidget;

namespace msg {
// VB-style style flags: buttons | icon | default button.
enum Estilo : int {
    OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64,
    DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512,
};
enum Resposta : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Caixa {
    QString texto;
    int estilo = OKOnly;
    QString titulo;          // already resolved: the application title when none was given
    int botoes() const { return estilo & 7; }
    int icone() const { return estilo & 0x70; }
    int padrao() const { return estilo & 0xF00; }
};

class Servico {
public:
    virtual ~Servico() = default;
    virtual int mostra(const Caixa& c) = 0;
    // ok=false when cancelled (the caller gets the empty text, as VB's InputBox does).
    virtual QString entrada(const QString& prompt, const QString& titulo, const QString& padrao, bool* ok) = 0;
};

int MsgBox(const QString& texto, int estilo = OKOnly, const QString& titulo = QString());
QString InputBox(const QString& prompt, const QString& titulo = QString(), const QString& padrao = QString(), bool* ok = nullptr);

QString tituloAplicacao();              // "Talvo-Plus" unless set
void defineTituloAplicacao(const QString& t);
// Replace the service (tests); nullptr restores the real one (QMessageBox / QInputDialog).
void defineServico(Servico* s);
// TALVO_TESTE_RESPOSTAS="4,2": the boxes are not shown but written to stderr ("caixa: <text>",
// then "estilo: <style> titulo: <title>") and answered in that order (then by their last
// button), so a test can run the real programs. Does nothing when the variable is not set.
void respostasDoAmbiente();
Servico* servico();
}
