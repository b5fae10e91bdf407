/*
 * Turns the outcome of a Bematech library call into a message for the user.
 * MostraRetornoBematech() starts from the shared RetornoBematech, which must already hold the code
 * of the call being reported. Any code but 1 is explained by textoRetornoBematech(); with 1 the
 * printer itself is asked for three status numbers, which textoStatusBematech() puts into words.
 * In both branches an empty text means that no box appears.
 */
#include "RetornoBematech.h"

#include "ImpressoraFiscal.h"
#include "platform/Mensagens.h"

namespace fiscal {

// Starts at 0, which textoRetornoBematech() reports as a communication error, so showing the
// result before a call has stored its code gives that message.
int16_t RetornoBematech = 0;

CaixaBematech textoRetornoBematech(int codigo)
{
    const int stop = msg::Critical, excl = msg::Exclamation;
    switch (codigo) {
    case 0: return {"Erro de comunicação com a impressora.", stop};
    case -1: return {"Erro de execução da função.", stop};
    case -2: return {"Parâmetro inválido na função.", excl};
    case -3: return {"Alíquota não programada.", excl};
    case -4:
        return {"O arquivo de inicialização BemaFI32.ini não foi encontrado no diretório default. \r"
                "Por favor, copie esse arquivo para o diretório de sistema do Windows.\r"
                "Se for o Windows 95 ou 98 é o diretório 'System' se for o Windows NT é o diretório 'System32'.",
                excl};
    case -5: return {"Erro ao abrir a porta de comunicação.", excl};
    case -6: return {"Impressora desligada ou cabo de comunicação desconectado.", excl};
    case -7: return {"Banco não encontrado no arquivo BemaFI32.ini.", excl};
    case -8: return {"Erro ao criar ou gravar no arquivo status.txt ou retorno.txt.", excl};
    case -18: return {"Não foi possível abrir arquivo INTPOS.001 !", excl};
    case -19: return {"Parâmetro diferentes !", excl};
    case -20: return {"Transação cancelada pelo Operador !", excl};
    case -21: return {"A Transação não foi aprovada !", excl};
    case -22: return {"Não foi possível terminal a Impressão !", excl};
    case -23: return {"Não foi possível terminal a Operação !", excl};
    case -24: return {"Forma de pagamento não programada.", excl};
    case -25: return {"Totalizador não fiscal não programado.", excl};
    case -26: return {"Transação já realizada.", excl};
    case -27: return {"Status diferente de 6,0,0.", excl};
    case -28: return {"Não há dados para serem impressos.", excl};
    // Codes without a text of their own, such as -9, give an empty one, and the caller then shows
    // nothing.
    default: return {};
    }
}

QString textoStatusBematech(int ack, int st1, int st2, const QString& Texto1, const QString& Texto2)
{
    // With 21 the two status numbers and both extra texts are left out of the message.
    if (ack == 21) return "Status da Impressora: 21\r\nComando não executado";
    // The extra texts count only as a pair: if either is empty, neither is shown.
    const bool textos = !Texto1.isEmpty() && !Texto2.isEmpty();
    if (st1 == 0 && st2 == 0) return textos ? Texto1 + Texto2 : QString();

    // The order carries the meaning: entry i belongs to the bit worth 128 >> i, so the first is
    // 128 and the last 1. Moving an entry would attach its text to another condition.
    static const char* const bitsSt1[8] = {
        "Fim de Papel", "Pouco Papel", "Erro no relógio", "Impressora em erro",
        "Primeiro dado do comando não foi Esc", "Comando inexistente", "Cupom fiscal aberto",
        "Número de parâmetros inválido no comando"};
    static const char* const bitsSt2[8] = {
        "Tipo de Parâmetro de comando inválido", "Memória fiscal lotada", "Erro na CMOS",
        "Alíquota não programada", "Capacidade de alíquota programáveis lotada",
        "Cancelamento não permitido", "CGC/IE do proprietário não programados", "Comando não executado"};

    QString bits;
    // Takes the value apart from the highest bit down, subtracting each weight found. With 66, 64
    // fits and adds "Pouco Papel", leaving 2, which adds "Cupom fiscal aberto" and leaves 0.
    auto junta = [&bits](int valor, const char* const textos[8]) {
        int peso = 128;
        for (int i = 0; i < 8; ++i, peso /= 2) {
            if (valor >= peso) {
                bits += QString::fromUtf8(textos[i]) + "\r";
                valor -= peso;
            }
        }
    };
    junta(st1, bitsSt1);
    junta(st2, bitsSt2);

    QString r = QString("Status da Impressora: %1,%2,%3\r\n").arg(ack).arg(st1).arg(st2) + bits;
    if (textos) r += "\r\n" + Texto1 + Texto2;
    return r;
}

void MostraRetornoBematech(BibliotecaFiscal& bema, const QString& Texto1, const QString& Texto2, const QString& Titulo)
{
    if (RetornoBematech != 1) {
        const CaixaBematech c = textoRetornoBematech(RetornoBematech);
        if (!c.texto.isEmpty()) msg::MsgBox(c.texto, msg::OKOnly | c.icone, Titulo);
        return;
    }
    using FnRetorno = int16_t (*)(int16_t*, int16_t*, int16_t*);
    auto f = bema.funcao<FnRetorno>("Bematech_FI_RetornoImpressora");
    // The library object has already told the user about the missing function, so no second
    // message is needed here.
    if (!f) return;
    int16_t ack = 0, st1 = 0, st2 = 0;
    {
        // The inner block ends the sequence marker before the message box opens; otherwise
        // fiscalOcupada() could stay true for as long as the user left the box on screen.
        SequenciaFiscal ocupada;
        f(&ack, &st1, &st2);
    }
    const QString texto = textoStatusBematech(ack, st1, st2, Texto1, Texto2);
    if (!texto.isEmpty()) msg::MsgBox(texto, msg::OKOnly | msg::Information, Titulo);
}

} // namespace fiscal
