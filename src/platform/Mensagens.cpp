/*
 * Turns a style number and some texts into a modal box and gives back the answer's code or the
 * typed text. MsgBox and InputBox first run the registered wait checks, fill an empty title from
 * the application title, then hand over to the current service: the one set by defineServico, or
 * the Qt one when that is null. The Qt service waits through modal::mostra and maps the clicked
 * button back to its answer by position. A scripted service, installed from an environment
 * variable, answers from a queue instead.
 */
#include "Mensagens.h"
#include "Interacao.h"
#include "Modal.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPushButton>
#include <cstdio>

namespace msg {

namespace {

QString& titulo()
{
    static QString t = QStringLiteral("Talvo-Plus");
    return t;
}

struct Botao {
    const char* texto;
    int resposta;
    QMessageBox::ButtonRole papel;
};

// The order counts: the default-button flag picks by position, and mostra finds the answer by the
// same index. The values 6 and 7 of the button bits get a lone OK.
QList<Botao> botoesDe(int tipo)
{
    const Botao ok{"OK", OK, QMessageBox::AcceptRole};
    const Botao cancelar{"Cancelar", Cancel, QMessageBox::RejectRole};
    const Botao sim{"Sim", Yes, QMessageBox::YesRole};
    const Botao nao{"Não", No, QMessageBox::NoRole};
    const Botao anular{"Anular", Abort, QMessageBox::RejectRole};
    const Botao repetir{"Repetir", Retry, QMessageBox::AcceptRole};
    const Botao ignorar{"Ignorar", Ignore, QMessageBox::AcceptRole};
    switch (tipo) {
    case OKCancel: return {ok, cancelar};
    case AbortRetryIgnore: return {anular, repetir, ignorar};
    case YesNoCancel: return {sim, nao, cancelar};
    case YesNo: return {sim, nao};
    case RetryCancel: return {repetir, cancelar};
    default: return {ok};
    }
}

// False under a plain QCoreApplication and also when no application object exists, since the cast
// of null is null.
bool temJanelas() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

class ServicoReal : public Servico {
public:
    int mostra(const Caixa& c) override
    {
        const QList<Botao> botoes = botoesDe(c.botoes());
        int indicePadrao = c.padrao() == DefaultButton3 ? 2 : c.padrao() == DefaultButton2 ? 1 : 0;
        // A default past the end of the row falls back to the first button: style 516 (YesNo with
        // DefaultButton3) gives index 2 of 2 buttons, so Yes becomes the default.
        if (indicePadrao >= botoes.size()) indicePadrao = 0;
        if (!temJanelas()) {
            // No windows to show it in: say it on the console and take the default answer.
            std::fprintf(stderr, "%s: %s\n", qUtf8Printable(c.titulo), qUtf8Printable(c.texto));
            return botoes[indicePadrao].resposta;
        }

        QMessageBox caixa(modal::abridor());
        caixa.setObjectName(QStringLiteral("msgBox"));
        caixa.setWindowTitle(c.titulo);
        QString texto = c.texto;
        texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // Text that looks like HTML is shown as written instead of being taken for rich text.
        caixa.setTextFormat(Qt::PlainText);
        caixa.setText(texto);
        // The icon is matched as a whole value, not bit by bit: Exclamation is 48, which holds the
        // bits of both 16 and 32.
        switch (c.icone()) {
        case Critical: caixa.setIcon(QMessageBox::Critical); break;
        case Question: caixa.setIcon(QMessageBox::Question); break;
        case Exclamation: caixa.setIcon(QMessageBox::Warning); break;
        case Information: caixa.setIcon(QMessageBox::Information); break;
        default: caixa.setIcon(QMessageBox::NoIcon); break;
        }
        QList<QPushButton*> criados;
        QPushButton* escape = nullptr;
        for (const Botao& b : botoes) {
            QPushButton* p = caixa.addButton(QString::fromUtf8(b.texto), b.papel);
            criados << p;
            // Esc and the title bar's close button answer Cancel, or OK when it stands alone.
            if (b.resposta == Cancel || (botoes.size() == 1 && b.resposta == OK))
                escape = p;
        }
        caixa.setDefaultButton(criados[indicePadrao]);
        // A message box sizes itself to its text; a row as wide as its caption keeps that whole.
        if (auto* grade = qobject_cast<QGridLayout*>(caixa.layout())) {
            const QMargins m = grade->contentsMargins();
            // The layout adds its margins around the new last row, so they are taken off here: a
            // width of 300 with margins of 10 on each side needs a spacer of 280.
            grade->addItem(new QSpacerItem(modal::larguraParaTitulo(&caixa) - m.left() - m.right(), 0,
                                           QSizePolicy::Minimum, QSizePolicy::Fixed),
                           grade->rowCount(), 0, 1, grade->columnCount());
        }
        // Yes/No and Abort/Retry/Ignore have no way out but a button, as on Windows.
        if (escape)
            caixa.setEscapeButton(escape);
        modal::mostra(&caixa);
        // The index is -1 when the box went away without a click; the escape answer then stands
        // in, or the default one when the set has no escape.
        const int i = int(criados.indexOf(static_cast<QPushButton*>(caixa.clickedButton())));
        if (i >= 0) return botoes[i].resposta;
        if (escape) return botoes[int(criados.indexOf(escape))].resposta;
        return botoes[indicePadrao].resposta;
    }

    QString entrada(const QString& prompt, const QString& t, const QString& padrao, bool* ok) override
    {
        if (!temJanelas()) {
            // With no window to type in, the box counts as cancelled; the proposed text is not
            // taken as an answer.
            if (ok) *ok = false;
            return QString();
        }
        QInputDialog d(modal::abridor());
        d.setObjectName(QStringLiteral("inputBox"));
        d.setWindowTitle(t);
        d.setInputMode(QInputDialog::TextInput);
        // A prompt's lines end in a carriage return alone, as on Windows.
        QString linhas = prompt;
        // The pairs go first: replacing the lone returns first would turn each pair into two line
        // breaks.
        linhas.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        d.setLabelText(linhas);
        d.setTextValue(padrao);
        d.setOkButtonText(QStringLiteral("OK"));
        d.setCancelButtonText(QStringLiteral("Cancelar"));
        // The whole title and prompt show: Qt sizes the box to its prompt and buttons only,
        // and its layout fixes that size, so the prompt's line is what is widened.
        if (auto* rotulo = d.findChild<QLabel*>()) {
            const QMargins m = d.layout() ? d.layout()->contentsMargins() : QMargins();
            // The label's own hint is the lower bound, so a short title cannot squeeze a long
            // prompt.
            rotulo->setMinimumWidth(qMax(rotulo->sizeHint().width(), modal::larguraParaTitulo(&d) - m.left() - m.right()));
        }
        const bool aceito = modal::mostra(&d) == QDialog::Accepted;
        if (ok) *ok = aceito;
        return aceito ? d.textValue() : QString();
    }
};

ServicoReal& real()
{
    static ServicoReal r;
    return r;
}

// A reference to the pointer, so defineServico can assign through it. The service is not owned and
// must live as long as it is installed.
Servico*& atual()
{
    static Servico* s = nullptr;
    return s;
}

class RespostasDeTeste : public Servico {
public:
    explicit RespostasDeTeste(const QString& lista)
    {
        // "4, 2" queues 4 and then 2. Empty parts are skipped, and a part that is not a number
        // queues 0.
        for (const QString& r : lista.split(u',', Qt::SkipEmptyParts)) fila_ << r.trimmed().toInt();
    }
    int mostra(const Caixa& c) override
    {
        std::fprintf(stderr, "caixa: %s\n", c.texto.toUtf8().constData());
        std::fprintf(stderr, "estilo: %d titulo: %s\n", c.estilo, c.titulo.toUtf8().constData());
        std::fflush(stderr);
        if (!fila_.isEmpty()) return fila_.takeFirst();
        // Indexed by the button bits, this is the last button of each set in botoesDe: YesNo is 4
        // and gives No. The values 6 and 7 have no entry and give OK.
        static const int ultimo[] = {OK, Cancel, Ignore, Cancel, No, Cancel};
        return c.botoes() < 6 ? ultimo[c.botoes()] : OK;
    }
    // A scripted input box is cancelled and takes nothing from the queue.
    QString entrada(const QString&, const QString&, const QString&, bool* ok) override
    {
        if (ok) *ok = false;
        return QString();
    }
private:
    QList<int> fila_;
};

} // namespace

int MsgBox(const QString& texto, int estilo, const QString& t)
{
    interacao::antesDeEsperar("MsgBox");
    Caixa c;
    c.texto = texto;
    c.estilo = estilo;
    c.titulo = t.isEmpty() ? tituloAplicacao() : t;
    return servico()->mostra(c);
}

QString InputBox(const QString& prompt, const QString& t, const QString& padrao, bool* ok)
{
    interacao::antesDeEsperar("InputBox");
    // The service gets a real flag even when the caller passes null, and a cancelled box gives
    // empty text whatever the service returned.
    bool aceito = false;
    const QString r = servico()->entrada(prompt, t.isEmpty() ? tituloAplicacao() : t, padrao, &aceito);
    if (ok) *ok = aceito;
    return aceito ? r : QString();
}

QString tituloAplicacao() { return titulo(); }
void defineTituloAplicacao(const QString& t) { titulo() = t; }
void defineServico(Servico* s) { atual() = s; }

void respostasDoAmbiente()
{
    // A variable that is set but empty still installs the service: its queue is empty, so each box
    // takes its last button.
    if (!qEnvironmentVariableIsSet("TALVO_TESTE_RESPOSTAS")) return;
    // Built at the first call only; a later call installs the same queue, with the answers already
    // used gone.
    static RespostasDeTeste s(qEnvironmentVariable("TALVO_TESTE_RESPOSTAS"));
    defineServico(&s);
}
Servico* servico() { return atual() ? atual() : &real(); }

} // namespace msg
