// The cash totals as their user meets them: the panel on the cash book (hosted here on a plain
// window), the operator looked up, the period checked, the totals window shown, printed and closed.
#include "apoio_totais.h"
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "support/RestauraLoja.h"
#include "support/SaidaGravada.h"
#include "shop/CursorCaixa.h"
#include "cash/FrameTot.h"
#include "cash/FrmTotCaixa.h"
#include "shop/CursorMovProd.h"
#include "data/Globais.h"
#include "platform/CodePage.h"
#include "platform/Relogio.h"
#include "printing/ImprimirTexto.h"
#include "shell/FrmLogin.h"
#include "ui/Dados.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// Drives the totals panel through simulated typing and clicks and checks the labels, list lines,
// printed documents and messages that come out. A fixture builds a shop with two operators and a
// fixed clock, and hosts the panel on a bare window. Most tests insert a small December movement,
// open the panel, type a period and then run the totals, reading the modal window before it
// closes. The panel works through two shared cursors, the cash book's and the journal's, so tests
// also check what each is left holding. The dates must be typed after the panel opens, because
// opening rewrites them.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using teste::Item;
using teste::Movimento;

// This function shares its name with the caixa namespace. Both can be used here because a name
// before :: is looked up only among namespaces, types and templates, so caixa::FrameTot still
// compiles.
QLineEdit* caixa(QWidget* w, const char* n) { return teste::filho<QLineEdit>(w, n); }
void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
// Keeps the rows in order and keeps empty ones too; tests index fixed rows such as the header's
// first five and expect the last to be "".
QStringList lista(QWidget* w)
{
    QStringList r;
    auto* l = teste::filho<QListWidget>(w, "List1");
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

// What the totals window showed, read while it was open.
struct Visto {
    // Label texts keyed by object name, so labels sharing a name would leave just one entry.
    // Reading a name that was not found gives an empty string.
    QMap<QString, QString> rotulos;
    QStringList linhas;
    QString titulo;
};

struct PainelTotais : ::testing::Test {
    teste::Instalacao inst;
    // Fixes today at 19/12/2026, the date the panel is expected to propose in both fields.
    teste::Relogio relogio{QDateTime(QDate(2026, 12, 19), QTime(9, 0))};
    QWidget livro;
    // Owned by livro through Qt's parent link, so nothing here deletes it.
    caixa::FrameTot* painel = nullptr;

    void SetUp() override
    {
        // The shop has to exist before the operators can be inserted into its main database.
        teste::loja(inst);
        inst.sql(inst.bancoPrincipal(), "INSERT INTO OpeCaixa (CD_OPER, NOME) VALUES ('01', 'MARIA'), ('02', 'JOSE')");
        livro.setObjectName("frmMovCaixa");
        painel = new caixa::FrameTot(&livro);
        (new QVBoxLayout(&livro))->addWidget(painel);
        livro.resize(500, 400);
        livro.show();
        // The tests check keyboard focus, which Qt gives only to widgets of the active window.
        QApplication::setActiveWindow(&livro);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&livro));
    }

    // Call it after abre(), which puts today in both fields and would overwrite the period. The
    // texts are bare digits, as the input mask supplies the slashes: "01122026" reads 01/12/2026.
    void periodo(const QString& inicio, const QString& fim)
    {
        teste::digita(painel, "dtInicial", inicio);
        teste::digita(painel, "dtFinal", fim);
    }
    // Runs the totals and reads the window it shows; 'acao' then closes it (Sair by default).
    Visto roda(std::function<void(QWidget*)> acao = {})
    {
        // Filled by the handler while the window is open. If the window never appears it comes
        // back empty, and the caller's checks on labels fail.
        Visto v;
        teste::Modais modais;
        // The handler must be registered before the click on TotOk, since the totals window opens
        // during that click and is answered from inside it. The texts are copied before the action
        // runs, because the action may close the window.
        modais.quando("frmTotCaixa", teste::eFecha([&](QWidget* w) {
            for (QLabel* l : w->findChildren<QLabel*>()) v.rotulos[l->objectName()] = l->text();
            v.linhas = lista(w);
            v.titulo = w->windowTitle();
            if (acao) acao(w);
            else teste::clica(w, "Sair");
        }));
        teste::clica(painel, "TotOk");
        return v;
    }
    // Four cash rows fall in December: 10,00 and 12,50 for operator 01, 5,00 and -3,00 for
    // operator 02. The other rows are there to be left out, so a filter that lets one through
    // changes an expected total.
    void movimentoDeDezembro()
    {
        teste::insere(inst, Movimento{"Venda A Vista Dinheiro", 10.0, QDate(2026, 12, 1), "01", "", 1});
        teste::insere(inst, Movimento{"Venda A Prazo Cartão", 5.0, QDate(2026, 12, 2), "02", "", 2});
        // The amount goes in as text with a decimal comma, unlike the numbers around it. The
        // expected balance of 19,50 is reached only if it is read as 12,50.
        teste::insere(inst, Movimento{"Outros Recebimentos", "12,50", QDate(2026, 12, 2), "01", "TROCO INICIAL", 0});
        teste::insere(inst, Movimento{"Outros Pagamentos", -3.0, QDate(2026, 12, 3), "02", "CONTA DE LUZ", 0});
        // One day before the period starts; counting it would raise the cash sales from 10,00 to
        // 109,00.
        teste::insere(inst, Movimento{"Venda A Vista Dinheiro", 99.0, QDate(2026, 11, 30), "01", "", 3});
        teste::insere(inst, Item{});                                                   // 2 x 1,50 for 5,00
        teste::insere(inst, Item{"Saida", "0", 9.0, 1.0, 9.0, QDate(2026, 12, 10)});   // a manual stock exit
        teste::insere(inst, Item{"Entrada", "0", 9.0, 1.0, 9.0, QDate(2026, 12, 10)}); // a stock entry
        // Cost 2,00, quantity 1 and value 7,00, for operator 02. With the default item's 5,00 it
        // makes the 12,00 of sold goods.
        teste::insere(inst, Item{"Saida", "A vista", 2.0, 1.0, 7.0, QDate(2026, 12, 11), "02", 2});
    }
    teste::RestauraLoja restaura;   // last: put back first, as a TearDown
};

TEST_F(PainelTotais, AbreComHojeNasDuasDatasEOFocoNoCodigo)
{
    EXPECT_EQ(painel->objectName(), "FrameTot");
    // The host window is already showing, so the panel has to hide itself until abre() is called.
    EXPECT_FALSE(painel->isVisible());
    EXPECT_EQ(caixa(painel, "codCaixa")->text(), "00");
    EXPECT_EQ(caixa(painel, "NomeCaixa")->text(), "TODOS");
    EXPECT_TRUE(caixa(painel, "NomeCaixa")->isReadOnly());
    EXPECT_EQ(caixa(painel, "dtInicial")->inputMask(), "99/99/9999;_");
    EXPECT_EQ(teste::filho<QPushButton>(painel, "TotOk")->toolTip(), "confirmar");
    EXPECT_EQ(teste::filho<QPushButton>(painel, "totCancel")->text(), "Cancelar");
    painel->abre();
    EXPECT_TRUE(painel->isVisible());
    EXPECT_EQ(caixa(painel, "dtInicial")->text(), "19/12/2026");
    EXPECT_EQ(caixa(painel, "dtFinal")->text(), "19/12/2026");
    // Focus and selection may settle only once events are processed after abre() returns, so both
    // are polled instead of read once.
    EXPECT_TRUE(teste::aguarda([&] { return caixa(painel, "codCaixa")->hasFocus(); }));
    EXPECT_TRUE(teste::aguarda([&] { return caixa(painel, "codCaixa")->selectedText() == "00"; }));
    teste::clica(painel, "totCancel");
    EXPECT_FALSE(painel->isVisible());
}

TEST_F(PainelTotais, AbertoAntesDeOLivroAparecerFicaVisivelComAsDatas)
{
    // The report centre opens the panel and only then shows the cash book.
    livro.hide();
    painel->abre();
    // isVisible() would be false here whatever the panel did, because its parent is hidden.
    // isVisibleTo() asks whether it will appear once the cash book does.
    EXPECT_TRUE(painel->isVisibleTo(&livro));
    EXPECT_EQ(caixa(painel, "dtInicial")->text(), "19/12/2026");
    EXPECT_EQ(caixa(painel, "dtFinal")->text(), "19/12/2026");
}

TEST_F(PainelTotais, DataCurtaDeDoisDigitosAvisaEDeixaAsDatasVazias)
{
    // A reference, so assigning to it changes the locale the panel consults. The copy taken next
    // is what puts the old one back afterwards.
    QLocale& sonda = shell::FrmLogin::localeSonda();
    const QLocale antes = sonda;
    sonda = QLocale(QLocale::English, QLocale::UnitedStates);   // "12/19/26"
    {
        teste::Mensagens msgs;
        msgs.espera("Mude o padrão de data para ano com 4 digitos Ex.: 01/01/2000");
        painel->abre();
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        EXPECT_EQ(msgs.mostradas()[0].titulo.toStdString(), "ERRO NA CONFIGURAÇÃO DA DATA DO COMPUTADOR");
        EXPECT_EQ(msgs.mostradas()[0].icone(), int(msg::Information));
    }
    sonda = antes;
    EXPECT_TRUE(painel->isVisible());
    // The mask demands a digit in all eight places, so a field left empty is not acceptable input.
    EXPECT_FALSE(caixa(painel, "dtInicial")->hasAcceptableInput());
    EXPECT_FALSE(caixa(painel, "dtFinal")->hasAcceptableInput());
}

TEST_F(PainelTotais, EnterNoCodigoProcuraOOperador)
{
    painel->abre();
    struct Caso { const char* digitado; const char* codigo; const char* nome; bool naoAchou; };
    const Caso casos[] = {
        {"1", "01", "MARIA", false},
        {"02", "02", "JOSE", false},
        {"7", "00", "TODOS", true},
        {"0'", "00", "TODOS", true},   // a quote is a value, not part of the search
        {"0", "00", "TODOS", false},   // "00" is never looked up
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        teste::Mensagens msgs;
        if (c.naoAchou) msgs.espera("Operador Não Localizado!!!");
        teste::digita(painel, "codCaixa", c.digitado);
        enter(caixa(painel, "codCaixa"));
        EXPECT_EQ(caixa(painel, "codCaixa")->text(), c.codigo);
        EXPECT_EQ(caixa(painel, "NomeCaixa")->text(), c.nome);
        // Enter moves on to the first date even when the operator was not found; confirming with
        // TotOk instead sends the focus back to the code.
        EXPECT_TRUE(caixa(painel, "dtInicial")->hasFocus());
    }
    // Enter walks the dates to the OK button.
    enter(caixa(painel, "dtInicial"));
    EXPECT_TRUE(caixa(painel, "dtFinal")->hasFocus());
    enter(caixa(painel, "dtFinal"));
    EXPECT_TRUE(teste::filho<QPushButton>(painel, "TotOk")->hasFocus());
}

TEST_F(PainelTotais, DataInvalidaAvisaAntesDeSelecionarQualquerCoisa)
{
    movimentoDeDezembro();
    painel->abre();
    // This is the shared cursor itself, not a copy, so comparing its query text before and after
    // shows whether a rejected period reached the selection.
    Cursor& mc = frmMovCaixa::dtaMovCaixa().cursor();
    const QString antes = mc.RecordSource;
    struct Caso { const char* inicio; const char* fim; const char* mensagem; const char* foco; };
    // In order: 31 February, which does not exist; day 32 with a year one digit short; an empty
    // start; and two valid dates in reverse, the 10th to the 9th. The focus goes to the field at
    // fault, or to the start date when the order is wrong.
    const Caso casos[] = {
        {"31022026", "10122026", "A data digitada é inválida, Verifique!!!", "dtInicial"},
        {"01122026", "3212202", "A data digitada é inválida, Verifique!!!", "dtFinal"},
        {"", "10122026", "A data digitada é inválida, Verifique!!!", "dtInicial"},
        {"10122026", "09122026", "A data inicial não pode ser maior que a data final, Verifique!!! ", "dtInicial"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem + std::string(" ") + c.inicio + "-" + c.fim);
        teste::Mensagens msgs;
        teste::Modais modais;
        msgs.espera(QString::fromUtf8(c.mensagem));
        periodo(c.inicio, c.fim);
        teste::clica(painel, "TotOk");
        ASSERT_EQ(msgs.mostradas().size(), 1u);
        EXPECT_EQ(msgs.mostradas()[0].icone(), int(msg::Exclamation));
        EXPECT_TRUE(caixa(painel, c.foco)->hasFocus());
        EXPECT_TRUE(painel->isVisible());
        EXPECT_TRUE(modais.abertas().isEmpty());
        EXPECT_EQ(mc.RecordSource, antes);
        // The journal cursor must not have been taken either: the dates are checked before both
        // cursors.
        EXPECT_FALSE(frmMovProd::dtaMovProd().emUso());
    }
}

TEST_F(PainelTotais, TodosOsOperadoresDoPeriodo)
{
    movimentoDeDezembro();
    painel->abre();
    periodo("01122026", "31122026");
    const Visto v = roda();
    EXPECT_EQ(v.titulo, "Totalização do caixa.");
    // Every operator shows as "0" in the window although the panel's field holds "00"; a single
    // operator keeps both digits, as "02" does.
    EXPECT_EQ(v.rotulos["codCaixa"], "0");
    EXPECT_EQ(v.rotulos["NomeCaixa"], "TODOS");
    EXPECT_EQ(v.rotulos["oper"], "TODOS");
    EXPECT_EQ(v.rotulos["dtinicial"], "01/12/2026");
    EXPECT_EQ(v.rotulos["dtfinal"], "31/12/2026");
    // Amounts in this group are padded on the left to ten characters, so the spaces are part of
    // the check. The balance, cost, sales value and profit carry no padding.
    EXPECT_EQ(v.rotulos["VendaDin"], "     10,00");
    EXPECT_EQ(v.rotulos["VendaCartao"], "      5,00");
    EXPECT_EQ(v.rotulos["VendaTot"], "     15,00");
    EXPECT_EQ(v.rotulos["PagDiversos"], "     -3,00");
    // 10,00 in cash plus 12,50 received less 3,00 paid. The 5,00 card sale counts in the sales
    // total of 15,00 but not in the balance.
    EXPECT_EQ(v.rotulos["Saldocaixa"], "19,50");
    EXPECT_EQ(v.rotulos["Custo"], "5,00");   // 2 x 1,50 + 1 x 2,00
    // 5,00 + 7,00 from the two sales. The manual exit and the stock entry are worth 9,00 each, so
    // counting either would give 21,00.
    EXPECT_EQ(v.rotulos["Venda"], "12,00");
    EXPECT_EQ(v.rotulos["Lucro"], "7,00");
    EXPECT_EQ(v.rotulos["Label9"], QString(41, u'_'));
    ASSERT_GT(v.linhas.size(), 10);
    EXPECT_EQ(v.linhas.mid(0, 5), relatorios::CabecalhoLoja());
    EXPECT_EQ(v.linhas[1], "MERCADINHO TESTE                 Fone: 5555-1234");
    EXPECT_EQ(v.linhas[5], "        Totalizacao do Caixa..: 0 TODOS");
    EXPECT_TRUE(v.linhas.contains("      TROCO INICIAL     12,50"));
    EXPECT_TRUE(v.linhas.contains("      CONTA DE LUZ     -3,00"));
    EXPECT_TRUE(v.linhas.contains("     Total de operacoes..............:         4"));
    EXPECT_EQ(v.linhas.last(), "");

    // The cash book keeps the period's rows, by number; the journal cursor got its own query back.
    EXPECT_FALSE(painel->isVisible());
    Cursor& mc = frmMovCaixa::dtaMovCaixa().cursor();
    EXPECT_EQ(mc.RecordCount(), 4);
    // The period travels as bound dates, so no year appears in the query text and the values are
    // found in Parametros.
    EXPECT_FALSE(mc.RecordSource.contains("2026"));
    EXPECT_EQ(mc.Parametros, (QVariantList{QDate(2026, 12, 1), QDate(2026, 12, 31)}));
    EXPECT_FALSE(frmMovProd::dtaMovProd().emUso());
}

TEST_F(PainelTotais, OperadorVemDoCodigoNaCaixaAoTotalizar)
{
    movimentoDeDezembro();
    painel->abre();
    periodo("01122026", "31122026");
    // MARIA found by Enter, then the code changed to 02 without Enter: the report is JOSE's.
    teste::digita(painel, "codCaixa", "1");
    enter(caixa(painel, "codCaixa"));
    ASSERT_EQ(caixa(painel, "NomeCaixa")->text(), "MARIA");
    teste::digita(painel, "codCaixa", "2");
    Visto v = roda();
    EXPECT_EQ(v.rotulos["codCaixa"], "02");
    EXPECT_EQ(v.rotulos["NomeCaixa"], "JOSE");
    EXPECT_EQ(v.rotulos["oper"], "JOSE");
    EXPECT_EQ(v.rotulos["VendaDin"], "      0,00");
    EXPECT_EQ(v.rotulos["VendaCartao"], "      5,00");
    EXPECT_EQ(v.rotulos["Venda"], "7,00");
    EXPECT_EQ(v.linhas[5], "        Totalizacao do Caixa..: 02 JOSE");
    EXPECT_EQ(caixa(painel, "NomeCaixa")->text(), "JOSE");
    Cursor& mc = frmMovCaixa::dtaMovCaixa().cursor();
    // The card sale of 5,00 and the electricity bill of -3,00.
    EXPECT_EQ(mc.RecordCount(), 2);
    for (int i = 0; i < mc.RecordCount(); ++i) EXPECT_EQ(mc.valorEm(i, "CD_OPER").toString(), "02");

    // "00" after an operator was found is every operator.
    painel->abre();
    // Reopening put today back in both dates, so the period has to be typed again.
    periodo("01122026", "31122026");
    teste::digita(painel, "codCaixa", "00");
    v = roda();
    EXPECT_EQ(v.rotulos["NomeCaixa"], "TODOS");
    EXPECT_EQ(v.rotulos["codCaixa"], "0");
    EXPECT_EQ(frmMovCaixa::dtaMovCaixa().cursor().RecordCount(), 4);
}

TEST_F(PainelTotais, CodigoSemOperadorNaoTotaliza)
{
    movimentoDeDezembro();
    painel->abre();
    periodo("01122026", "31122026");
    teste::digita(painel, "codCaixa", "07");
    teste::Mensagens msgs;
    teste::Modais modais;
    msgs.espera("Operador Não Localizado!!!");
    teste::clica(painel, "TotOk");
    EXPECT_TRUE(modais.abertas().isEmpty());
    EXPECT_TRUE(painel->isVisible());
    EXPECT_EQ(caixa(painel, "codCaixa")->text(), "00");
    EXPECT_EQ(caixa(painel, "NomeCaixa")->text(), "TODOS");
    EXPECT_TRUE(caixa(painel, "codCaixa")->hasFocus());
}

TEST_F(PainelTotais, TabelasIlegiveisSaoDitasENadaSeMostra)
{
    painel->abre();
    periodo("01122026", "31122026");
    {
        // With the table renamed the lookup itself fails, which must give a different message from
        // a code that is simply not registered.
        inst.sql(inst.bancoPrincipal(), "ALTER TABLE OpeCaixa RENAME TO OpeCaixaGuardada");
        teste::Mensagens msgs;
        msgs.espera("Não foi possível ler os operadores de caixa, Verifique!!!", msg::OK, true);
        teste::digita(painel, "codCaixa", "01");
        enter(caixa(painel, "codCaixa"));
        EXPECT_EQ(caixa(painel, "NomeCaixa")->text(), "TODOS");
        inst.sql(inst.bancoPrincipal(), "ALTER TABLE OpeCaixaGuardada RENAME TO OpeCaixa");
    }
    // "00" is not looked up among the operators, so the missing cash table is the one failure left
    // to report.
    teste::digita(painel, "codCaixa", "00");
    inst.sql(inst.bancoPrincipal(), "DROP TABLE MovCaixa");
    teste::Mensagens msgs;
    teste::Modais modais;
    msgs.espera("Não foi possível selecionar o movimento do caixa, Verifique!!!", msg::OK, true);
    teste::clica(painel, "TotOk");
    ASSERT_EQ(msgs.mostradas().size(), 1u);
    EXPECT_EQ(msgs.mostradas()[0].icone(), int(msg::Critical));
    EXPECT_TRUE(modais.abertas().isEmpty());
    EXPECT_TRUE(painel->isVisible());
}

TEST_F(PainelTotais, MesmoDiaNasDuasDatas)
{
    movimentoDeDezembro();
    painel->abre();
    // Both ends of the period are included: the 2nd alone brings in the card sale and the 12,50
    // received, while the cash sale of the 1st stays out.
    periodo("02122026", "02122026");
    const Visto v = roda();
    EXPECT_EQ(v.rotulos["VendaCartao"], "      5,00");
    EXPECT_EQ(v.rotulos["RecebeOutro"], "     12,50");
    EXPECT_EQ(v.rotulos["VendaDin"], "      0,00");
}

TEST_F(PainelTotais, ListaDoLivroCaixaEAvisada)
{
    // Attached to the same shared cursor the totals refill, as a list on the cash book would be. A
    // whole run must announce the new rows exactly once.
    ui::Dados dados(frmMovCaixa::dtaMovCaixa().cursor(), &livro);
    int avisos = 0;
    QObject::connect(&dados, &ui::Dados::conjuntoMudou, [&] { ++avisos; });
    movimentoDeDezembro();
    painel->abre();
    periodo("01122026", "31122026");
    roda();
    EXPECT_EQ(avisos, 1);
}

TEST_F(PainelTotais, ImprimeNaPortaDuasVezesELiberaODiario)
{
    movimentoDeDezembro();
    // In capitals, LPT1 selects the port layout, which has its own line formats and ends on 13
    // empty lines. The 3 in TotEspacoCupom adds no dotted lines here, unlike in the printer test.
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = 'LPT1', TotEspacoCupom = '3'");
    teste::SaidaGravada porta;
    caixa::FrmTotCaixa::defineDestino(&porta);
    painel->abre();
    periodo("01122026", "31122026");
    // Both start at the opposite of the expected value, so the test fails if the window never
    // opens and the lambda never runs.
    bool usadoAntes = false, usadoDepois = true;
    roda([&](QWidget* w) {
        usadoAntes = frmMovProd::dtaMovProd().emUso();
        teste::clica(w, "Imprimir");
        // The first print already gives the journal cursor back. The second must therefore produce
        // the same document without it.
        usadoDepois = frmMovProd::dtaMovProd().emUso();
        teste::clica(w, "Imprimir");
        teste::clica(w, "Sair");
    });
    EXPECT_TRUE(usadoAntes);
    EXPECT_FALSE(usadoDepois);
    ASSERT_EQ(porta.documentos().size(), 2);
    EXPECT_EQ(porta.documentos()[0], porta.documentos()[1]);
    const QStringList doc = porta.documentos()[0];
    EXPECT_EQ(doc.mid(0, 5), relatorios::CabecalhoLoja());
    EXPECT_EQ(doc[5], "        Totalizacao do Caixa..: 0 TODOS");
    EXPECT_TRUE(doc.contains("    Vendas a Vista Dinheiro.........:     10,00"));
    EXPECT_TRUE(doc.contains("     TROCO INICIAL                12,50"));
    // The port ends on the signature and 13 empty lines.
    EXPECT_EQ(doc[doc.size() - 14], "                      TODOS");
    for (int i = doc.size() - 13; i < doc.size(); ++i) EXPECT_EQ(doc[i], "") << i;
    // Windows-1252 bytes, CR LF.
    const QByteArray bytes = porta.bytes();
    EXPECT_TRUE(bytes.startsWith(QByteArray(48, '=') + "\r\n"));
    // The bytes are spelled out because the output is one byte a character: \xe7 is ç and \xed is
    // í in Windows-1252, where UTF-8 would take two bytes for each.
    EXPECT_TRUE(bytes.contains("    Total de Vendas Pre\xe7o de Custo..:5,00\r\n"));
    EXPECT_TRUE(bytes.contains("    Total de Vendas Lucro L\xedquido...:7,00\r\n"));
    EXPECT_TRUE(bytes.endsWith("TODOS\r\n" + QByteArray("\r\n").repeated(13)));
    EXPECT_EQ(bytes.size(), 2 * bytes.left(bytes.size() / 2).size());
}

TEST_F(PainelTotais, ImpressoraRecebeAListaComoMostradaEOsPontos)
{
    movimentoDeDezembro();
    // The lower-case name is not taken as the port, so the text goes out in the printer layout: an
    // empty line, the list as shown, then one "." line for each of the 3 in TotEspacoCupom.
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = 'lpt1', TotEspacoCupom = '3'");
    teste::SaidaGravada impressora("Impressora");
    caixa::FrmTotCaixa::defineDestino(&impressora);
    painel->abre();
    periodo("01122026", "31122026");
    const Visto v = roda([](QWidget* w) {
        teste::clica(w, "Imprimir");
        teste::clica(w, "Sair");
    });
    ASSERT_EQ(impressora.documentos().size(), 1);
    EXPECT_EQ(impressora.documentos()[0], (QStringList{""} + v.linhas + QStringList{".", ".", "."}));
}

TEST_F(PainelTotais, FalhaNaImpressaoEAvisada)
{
    movimentoDeDezembro();
    inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = 'LPT1'");
    teste::SaidaGravada porta;
    // Makes the output fail when it is opened, so nothing is recorded and the window has to report
    // it.
    porta.falhaAoAbrir();
    caixa::FrmTotCaixa::defineDestino(&porta);
    painel->abre();
    periodo("01122026", "31122026");
    teste::Mensagens msgs;
    msgs.espera("Não foi possível imprimir o relatório do caixa, Verifique!!!", msg::OK, true);
    // Sair is still clicked after the failed print, so the error must leave the window open and
    // usable.
    roda([](QWidget* w) {
        teste::clica(w, "Imprimir");
        teste::clica(w, "Sair");
    });
    ASSERT_EQ(msgs.mostradas().size(), 1u);
    EXPECT_EQ(msgs.mostradas()[0].icone(), int(msg::Critical));
    EXPECT_TRUE(porta.documentos().isEmpty());
}

TEST_F(PainelTotais, FecharPelaCaixaDeFechamentoLiberaODiario)
{
    movimentoDeDezembro();
    painel->abre();
    periodo("01122026", "31122026");
    bool usado = false;
    roda([&](QWidget* w) {
        // Read while the window is open; without it, finding the cursor free at the end would not
        // show that closing released it.
        usado = frmMovProd::dtaMovProd().emUso();
        w->close();   // the title bar's close box
    });
    EXPECT_TRUE(usado);
    EXPECT_FALSE(frmMovProd::dtaMovProd().emUso());
    EXPECT_EQ(frmMovCaixa::dtaMovCaixa().cursor().RecordCount(), 4);   // the cash book keeps the period
}

} // namespace
