// The period reports as their user meets them: the period dialog (today in both boxes, Enter on
// to OK, Esc out, a wrong date refused), the list over it with its filter frame, and each
// report's printout on a port, byte for byte.
#include "apoio_relatorios.h"
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "support/Restaura.h"
#include "support/SaidaGravada.h"
#include "reports/FrmPeriodo.h"
#include "reports/Relatorios.h"
#include "data/Globais.h"
#include "platform/Modal.h"
#include "shell/Janelas.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using relatorios::DefinicaoPeriodo;
using teste::clica;

// The day on which the tests run. The fixture sets the clock to it, so the dates the dialog offers
// don't depend on the real calendar.
const QDate Hoje(2026, 3, 15);

QLineEdit* caixa(QWidget* w, const char* n) { return teste::filho<QLineEdit>(w, n); }
// Each row comes back as one string with its cells joined by " | ", so a whole grid can be
// compared with a list.
QStringList grade(QWidget* w) { return teste::linhasDaGrade(teste::filho<QTableView>(w, "DBGrid1")); }
QWidget* foco() { return QApplication::focusWidget(); }
bool quadroVisivel(QWidget* w) { return teste::filho<QGroupBox>(w, "Frame1")->isVisible(); }

const QStringList& kCabecalho = apoio_relatorios::cabecalho();

// Builds the exact bytes expected on the port: shop header and body with CR LF after each line,
// then 11 empty lines to feed the paper.
QByteArray naPorta(const QStringList& corpo)
{
    QByteArray b;
    for (const QString& l : kCabecalho + corpo) b += l.toLatin1() + "\r\n";
    return b + QByteArray("\r\n").repeated(11);
}

// Fixes the clock and fills bills, credit sales and products with rows on both sides of each rule:
// inside and outside the period, open and paid, in stock and out. The lista helper drives dialog
// and list together; tests of the dialog itself build FrmPeriodo directly.
struct Periodo : ::testing::Test {
    teste::Instalacao inst;
    teste::Relogio relogio{QDateTime(Hoje, QTime(10, 0))};
    teste::SaidaGravada saida;
    // The output factory follows this pointer when a printout starts, so a test can send its next
    // list to another recorder by changing it.
    teste::SaidaGravada* destino = &saida;   // where the lists print

    void SetUp() override
    {
        apoio_relatorios::preparaLoja(inst);
        // Bills: two due today (one paid), one at each end of March, one outside.
        duplicata("000123", "LUZ", "2026-03-15", "123,4", "ABERTO");
        duplicata("000124", "FORNECEDOR DE BEBIDAS E CONGELADOS", "2026-03-15", "12345,67", "PAGO");
        duplicata("000100", "ALUGUEL", "2026-03-01", "1500", "ABERTO");
        duplicata("000131", "AGUA", "2026-03-31", "80,5", "PAGO");
        duplicata("000200", "FORA", "2026-04-01", "1", "ABERTO");
        // Credit sales: today's, a remainder, a paid one, one of February.
        conta("00020", "BETO", "2026-03-15", "45,9", "EM ABERTO");
        conta("00010", "ANA MARIA DOS SANTOS OLIVEIRA", "2026-03-15", "10000", "EM ABERTO");
        conta("00010", "ANA MARIA DOS SANTOS OLIVEIRA", "2026-03-02", "7,5", "EM ABERTO");
        conta("00030", "CARLA", "2026-03-15", "9", "PAGO");
        conta("00040", "DORA", "2026-02-10", "9", "EM ABERTO");
        // Products: in stock expiring today, out of stock, expiring later.
        produto("1", "LEITE INTEGRAL", 12, "3,5", "2026-03-15");
        produto("2", "IOGURTE", 0, "2", "2026-03-15");
        produto("3", "QUEIJO MINAS", 1000, "10000", "2026-03-20");
        produto("4", "SAL", -3, "1", nullptr);
    }
    void duplicata(const char* doc, const char* desc, const char* venc, const char* valor, const char* sit)
    {
        inst.sql(inst.bancoPrincipal(), "INSERT INTO Duplicatas (Documento, Descricao, Vencimento, Valor, Situacao) VALUES (?, ?, ?, ?, ?)",
                 {doc, desc, venc, QString(valor).replace(',', '.').toDouble(), sit});
    }
    // Records a credit sale as a cash movement. The client's name goes into Documento, which the
    // list shows as the description; the bound values follow the order of the question marks, not
    // of the parameters.
    void conta(const char* cli, const char* nome, const char* data, const char* valor, const char* sit)
    {
        inst.sql(inst.bancoPrincipal(), "INSERT INTO MovCaixa (NumVenda, Data, tipo, tipPagam, Valor, CodCli, Situacao, Documento) "
                                        "VALUES (1, ?, 'Venda A Prazo Promissoria', 'Promissoria', ?, ?, ?, ?)",
                 {data, QString(valor).replace(',', '.').toDouble(), cli, sit, nome});
    }
    // A null validade is stored as SQL NULL through a typed null QVariant, giving a product with
    // no expiry date.
    void produto(const char* cod, const char* nome, double qe, const char* pv, const char* validade)
    {
        inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto, QE, PV, validade) VALUES (?, ?, ?, ?, ?)",
                 {cod, nome, qe, QString(pv).replace(',', '.').toDouble(),
                  validade ? QVariant(validade) : QVariant(QMetaType::fromType<QString>())});
    }
    // The list the dialog opens, driven by 'h' and closed after it.
    void lista(const DefinicaoPeriodo& d, const char* inicial, const char* final_, std::function<void(QWidget*)> h)
    {
        relatorios::FrmPeriodo w(d);
        w.show();
        // Focus and key presses go to the active window, so the dialog is made active before the
        // dates are typed.
        QApplication::setActiveWindow(&w);
        teste::digita(&w, "Inicial", inicial);
        teste::digita(&w, "Final", final_);
        teste::Modais modais;
        // The handler is registered before OK is clicked, because the list runs modally: the click
        // returns only once the list has closed.
        modais.quando(d.lista.nome, [&](QWidget* l) {
            auto* janela = qobject_cast<relatorios::FrmListaPeriodo*>(l);
            ASSERT_NE(janela, nullptr);
            // Installed before h runs, since h may press Imprimir.
            janela->defineFabricaSaida([this](const saida::ParametrosSaida&) { return std::make_unique<teste::RepasseGravada>(*destino); });
            QApplication::setActiveWindow(l);
            h(l);
            // Ends the list's modal run so that the click on OK can return. Some handlers have
            // already closed the window by then.
            l->close();
        });
        clica(&w, "ok");
        // One list, and the right one, must have opened; otherwise h would not have run and its
        // checks would pass unseen.
        EXPECT_EQ(modais.abertas(), QStringList{d.lista.nome});
    }
    teste::Restaura restaura;
};

// What one report should show, from the dialog to the list it opens. The definition is held by
// reference, so it must outlive the case.
struct Caso {
    const DefinicaoPeriodo& d;
    const char* titulo;
    const char* rotulo;
    const char* lista;
    const char* tituloLista;
    QStringList colunas;
    QStringList hoje;   // the list of today's period
};

// The rows for today show how the reports differ. Payables list open and paid bills alike;
// receivables leave out CARLA, who has paid, and sort by client code although BETO was stored
// first; expiring products leave out IOGURTE, which has no stock. Quantities take three decimals,
// amounts two.
std::vector<Caso> casos()
{
    return {
        {relatorios::contasAPagar(), "Relatório de contas a pagar.", "Relatório de vencimentos entre:", "frmListaDupli",
         "Relatório de contas a pagar", {"Documento", "Descrição", "Vencimento", "Valor"},
         {"000123 | LUZ | 15/03/2026 | 123,40", "000124 | FORNECEDOR DE BEBIDAS E CONGELADOS | 15/03/2026 | 12345,67"}},
        {relatorios::contasAReceber(), "Relatório de contas a receber.", "Relatório de Contas Receber", "frmListDivCli",
         "Relatório de Contas a Receber (Vendas a prazo)", {"Cliente", "Descrição", "Data Compra", "Valor"},
         {"00010 | ANA MARIA DOS SANTOS OLIVEIRA | 15/03/2026 | 10000,00", "00020 | BETO | 15/03/2026 | 45,90"}},
        {relatorios::produtosAVencer(), "Relatório por data de validade dos produtos", "Relatório por data Validade",
         "frmListaProdVenc", "Relatório de Produtos a Vencer", {"Codigo", "PRODUTO", "Validade", "Qde", "Preço"},
         {"1 | LEITE INTEGRAL | 15/03/2026 | 12,000 | 3,50"}},
    };
}

TEST_F(Periodo, DialogoComHojeEnterAteOkEAListaSobreEle)
{
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.titulo);
        relatorios::FrmPeriodo w(c.d);
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_EQ(w.objectName(), c.d.nome);
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(teste::filho<QLabel>(&w, "Label1")->text(), QString::fromUtf8(c.rotulo));
        EXPECT_EQ(teste::filho<QGroupBox>(&w, "Frame1")->title(), QString::fromUtf8("Período"));
        // Both boxes start with the fixed clock's day, which makes a period of a single day.
        for (const char* n : {"Inicial", "Final"}) {
            EXPECT_EQ(caixa(&w, n)->text(), "15/03/2026") << n;
            EXPECT_EQ(caixa(&w, n)->inputMask(), "99/99/9999;_") << n;
        }
        EXPECT_EQ(teste::filho<QPushButton>(&w, "ok")->text(), "&OK");
        EXPECT_EQ(teste::filho<QPushButton>(&w, "Cancel")->text(), "&Cancelar");
        // No button may be a default one, or Enter in a date box would press it instead of moving
        // on to the next field.
        for (const char* n : {"ok", "Cancel"}) {
            EXPECT_FALSE(teste::filho<QPushButton>(&w, n)->isDefault()) << n;
            EXPECT_FALSE(teste::filho<QPushButton>(&w, n)->autoDefault()) << n;
        }
        EXPECT_EQ(foco(), caixa(&w, "Inicial"));
        teste::tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), caixa(&w, "Final"));
        // The selection may arrive a little after the focus, so the check waits for it rather than
        // looking once.
        EXPECT_TRUE(teste::aguarda([&] { return caixa(&w, "Final")->selectedText() == "15/03/2026"; }))
            << "the whole date chosen on entering";
        teste::tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), teste::filho<QPushButton>(&w, "ok"));
        // Had Enter reached the box with the whole date selected, it could have changed the text.
        EXPECT_EQ(caixa(&w, "Final")->text(), "15/03/2026") << "Enter reaches no box";

        teste::Modais modais;
        // The checks on the list run inside its modal loop, while the dialog's own key press on OK
        // is still being handled.
        modais.quando(c.lista, teste::eFecha([&](QWidget* l) {
            EXPECT_TRUE(w.isVisible()) << "the dialog stays open beneath";
            EXPECT_EQ(l->windowTitle(), QString::fromUtf8(c.tituloLista));
            EXPECT_FALSE(l->windowFlags() & Qt::WindowMinimizeButtonHint);
            EXPECT_FALSE(l->windowFlags() & Qt::WindowMaximizeButtonHint);
            auto* g = teste::filho<QTableView>(l, "DBGrid1");
            EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
            QStringList titulos;
            for (int i = 0; i < g->model()->columnCount(); ++i) titulos << g->model()->headerData(i, Qt::Horizontal).toString();
            EXPECT_EQ(titulos, c.colunas);
            EXPECT_EQ(grade(l), c.hoje);
            EXPECT_FALSE(quadroVisivel(l));
            const struct { const char* nome; const char* texto; } botoes[] = {
                {"Imprimir", "Imprimir Relatório"}, {"Filtros", "Aplicação de Filtros"}, {"Sair", "&Sair"}};
            for (const auto& b : botoes) EXPECT_EQ(teste::filho<QPushButton>(l, b.nome)->text(), QString::fromUtf8(b.texto));
            clica(l, "Sair");
        }));
        teste::tecla(Qt::Key_Return);   // on OK
        EXPECT_EQ(modais.abertas(), QStringList{c.lista});
        EXPECT_TRUE(w.isVisible());
        // Closing the list returns to the same dialog with its dates kept, ready for another
        // period.
        EXPECT_EQ(caixa(&w, "Inicial")->text(), "15/03/2026");
        // Esc presses Cancelar.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(Periodo, DataErradaVoltaACaixaSemAbrirALista)
{
    // A day that February lacks, a date left half typed, an empty box and a day 32. The third
    // field names the box that must get the focus back, which is the wrong one and not simply the
    // first.
    const struct { const char* inicial; const char* final_; const char* foco; } datas[] = {
        {"31/02/2026", "15/03/2026", "Inicial"}, {"01/03/2026", "12/__/____", "Final"}, {"", "15/03/2026", "Inicial"},
        {"01/03/2026", "32/03/2026", "Final"}};
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.titulo);
        relatorios::FrmPeriodo w(c.d);
        w.show();
        QApplication::setActiveWindow(&w);
        teste::Modais modais;   // no list may open
        // The same dialog takes all the wrong dates in turn, so each refusal must leave it usable
        // for the next.
        for (const auto& d : datas) {
            SCOPED_TRACE(std::string(d.inicial) + " " + d.final_);
            teste::digita(&w, "Inicial", d.inicial);
            teste::digita(&w, "Final", d.final_);
            teste::Mensagens msgs;
            msgs.espera("Data Errada");
            clica(&w, "ok");
            ASSERT_EQ(msgs.mostradas().size(), 1u);
            // The mask drops the other bits of the style, so the comparison with Exclamation
            // doesn't depend on them.
            EXPECT_EQ(msgs.mostradas()[0].estilo & 0x70, int(msg::Exclamation));
            EXPECT_EQ(foco(), caixa(&w, d.foco));
        }
        EXPECT_TRUE(modais.abertas().isEmpty());
    }
}

TEST_F(Periodo, PeriodoInclusivoEInvertidoVazio)
{
    // Both end days belong to the period: bills due on 1 and 31 March are listed, and the one of 1
    // April is not.
    lista(relatorios::contasAPagar(), "01/03/2026", "31/03/2026", [](QWidget* l) {
        EXPECT_EQ(grade(l), (QStringList{"000100 | ALUGUEL | 01/03/2026 | 1500,00", "000123 | LUZ | 15/03/2026 | 123,40",
                                         "000124 | FORNECEDOR DE BEBIDAS E CONGELADOS | 15/03/2026 | 12345,67",
                                         "000131 | AGUA | 31/03/2026 | 80,50"}));
    });
    // A period whose start is after its end is not refused like a wrong date; the list opens and
    // is empty.
    lista(relatorios::contasAReceber(), "31/03/2026", "01/03/2026", [](QWidget* l) { EXPECT_TRUE(grade(l).isEmpty()); });
    // QUEIJO MINAS expires on the last day and is included. IOGURTE has no stock and SAL no expiry
    // date, so neither appears.
    lista(relatorios::produtosAVencer(), "15/03/2026", "20/03/2026", [](QWidget* l) {
        EXPECT_EQ(grade(l), (QStringList{"1 | LEITE INTEGRAL | 15/03/2026 | 12,000 | 3,50",
                                         "3 | QUEIJO MINAS | 20/03/2026 | 1000,000 | 10000,00"}));
    });
}

TEST_F(Periodo, FiltrosSobreAGradeEnterAplicaSairEscondeOQuadroPrimeiro)
{
    // The filter entries a report offers, the row to choose, which is also the number of Down
    // presses, and the grid expected afterwards, sorted as text.
    struct Filtro {
        const DefinicaoPeriodo& d;
        QStringList entradas;
        int escolhida;
        QStringList linhas;
    };
    // The filters treat the period differently. Paid bills and one client's sales stay within
    // March, while a stock filter drops the dates, so SAL appears without any expiry. The client
    // entries come from open sales in the period: CARLA has paid and DORA bought in February, so
    // neither is offered.
    const Filtro filtros[] = {
        {relatorios::contasAPagar(),
         {"Duplicatas em aberto no período", "Duplicatas pagas no período", "Todas as duplicatas do período"}, 1,
         {"000124 | FORNECEDOR DE BEBIDAS E CONGELADOS | 15/03/2026 | 12345,67", "000131 | AGUA | 31/03/2026 | 80,50"}},
        {relatorios::contasAReceber(), {"Todos os clientes", "00010 - ANA MARIA DOS SANTOS OLIVEIRA", "00020 - BETO"}, 1,
         {"00010 | ANA MARIA DOS SANTOS OLIVEIRA | 02/03/2026 | 7,50",
          "00010 | ANA MARIA DOS SANTOS OLIVEIRA | 15/03/2026 | 10000,00"}},
        {relatorios::produtosAVencer(),
         {"Produtos com estoque igual a zero", "Produtos com estoque menor que zero", "Produtos com estoque maior que zero",
          "Produtos com estoque diferente de zero", "Todos os Produtos"},
         1, {"4 | SAL |  | -3,000 | 1,00"}},
    };
    for (const Filtro& f : filtros) {
        SCOPED_TRACE(f.d.nome.toStdString());
        lista(f.d, "01/03/2026", "31/03/2026", [&](QWidget* l) {
            clica(l, "Filtros");
            auto* quadro = teste::filho<QGroupBox>(l, "Frame1");
            EXPECT_TRUE(quadro->isVisible());
            EXPECT_EQ(quadro->title(), "Escolha o tipo de filtro a ser aplicado e der ENTER");
            auto* lista = teste::filho<QListWidget>(l, "List1");
            QStringList entradas;
            for (int i = 0; i < lista->count(); ++i) entradas << lista->item(i)->text();
            QStringList esperadas;
            for (const QString& e : f.entradas) esperadas << e;
            EXPECT_EQ(entradas, esperadas);
            EXPECT_EQ(lista->currentRow(), 0);
            EXPECT_EQ(foco(), lista);
            // The frame is laid over the grid and doesn't push it aside.
            EXPECT_TRUE(quadro->geometry().intersects(teste::filho<QTableView>(l, "DBGrid1")->geometry()));
            // Sair hides the frame and stays; Filtros again, then Enter applies the entry.
            clica(l, "Sair");
            EXPECT_TRUE(l->isVisible());
            EXPECT_FALSE(quadro->isVisible());
            clica(l, "Filtros");
            for (int i = 0; i < f.escolhida; ++i) teste::tecla(Qt::Key_Down);
            teste::tecla(Qt::Key_Return);
            EXPECT_FALSE(quadro->isVisible());
            QStringList linhas = grade(l);
            std::sort(linhas.begin(), linhas.end());   // one client's rows come in any order
            EXPECT_EQ(linhas, f.linhas);
            EXPECT_TRUE(l->isVisible());
            // Esc is Sair: the frame first, then the window.
            clica(l, "Filtros");
            // The key goes to the window itself, and two presses are needed: one for the frame,
            // one for the list.
            QTest::keyClick(l, Qt::Key_Escape);
            EXPECT_FALSE(quadro->isVisible());
            EXPECT_TRUE(l->isVisible());
            QTest::keyClick(l, Qt::Key_Escape);
            EXPECT_FALSE(l->isVisible());
        });
        // The close box closes the list, frame shown or not.
        lista(f.d, "01/03/2026", "31/03/2026", [&](QWidget* l) {
            clica(l, "Filtros");
            l->close();
            EXPECT_FALSE(l->isVisible());
        });
    }
}

TEST_F(Periodo, ImprimeCadaRelatorioNaPortaByteAByte)
{
    const QString traco(48, u'-');
    // Payables of March: open and paid, by due date; the wide amount keeps its digits.
    lista(relatorios::contasAPagar(), "01/03/2026", "31/03/2026", [&](QWidget* l) {
        clica(l, "Imprimir");
        // An amount of eight characters moves the date one column left and shortens the
        // description to 18 characters, so the 12345,67 line is as wide as the others and loses no
        // digit.
        EXPECT_EQ(saida.bytes(), naPorta({"           Relatorio de Contas a Pagar", traco,
                                          "Documento Descricao           Venvimento   Valor",
                                          "000100    ALUGUEL             01/03/2026 1500,00",
                                          "000123    LUZ                 15/03/2026  123,40",
                                          "000124    FORNECEDOR DE BEBI 15/03/2026 12345,67",
                                          "000131    AGUA                31/03/2026   80,50", traco}));
    });
    // A recorder of its own keeps this printout apart from the payables. It has to live until
    // lista returns, since destino points at it.
    teste::SaidaGravada receber;
    destino = &receber;
    lista(relatorios::contasAReceber(), "01/03/2026", "15/03/2026", [&](QWidget* l) {
        // A row written since the list was read: the printout reads it again.
        conta("00005", "ZECA", "2026-03-10", "-2", "EM ABERTO");
        clica(l, "Imprimir");
        // Skips the shop header and three title lines, then takes the four expected rows.
        QStringList linhas = receber.linhas().mid(kCabecalho.size() + 3, 4);
        // Only the first three rows are sorted, as one client's two sales may come in either
        // order; BETO must already be last. Of the two ANA rows, the one of 10000,00 sorts first:
        // its name is cut one character shorter, and the space there comes before the O.
        std::sort(linhas.begin(), linhas.begin() + 3);
        EXPECT_EQ(linhas, (QStringList{"00005 ZECA                   10/03/2026   -2,00",
                                       "00010 ANA MARIA DOS SANTOS  15/03/2026 10000,00",
                                       "00010 ANA MARIA DOS SANTOS O 02/03/2026    7,50",
                                       "00020 BETO                   15/03/2026   45,90"}));
        EXPECT_EQ(receber.linhas().mid(kCabecalho.size(), 3),
                  (QStringList{"          Relatorio de Contas a Receber", traco, "Cliente                      Data Compra   Valor"}));
        // Three title lines and four rows make the 7 skipped here. What is left is the closing
        // rule and the 11 empty lines of paper feed.
        EXPECT_EQ(receber.linhas().mid(kCabecalho.size() + 7), QStringList{traco} + QStringList(11, QString()));
    });
    teste::SaidaGravada validade;
    destino = &validade;
    lista(relatorios::produtosAVencer(), "15/03/2026", "20/03/2026", [&](QWidget* l) {
        // A stock filter replaces the period; the printout follows it.
        clica(l, "Filtros");
        // One press down from the first entry chooses stock below zero, which only SAL has.
        teste::tecla(Qt::Key_Down);
        teste::tecla(Qt::Key_Return);
        clica(l, "Imprimir");
        // A product takes three lines here: its values, its expiry date and an empty line. SAL has
        // no date, so the label stands alone.
        EXPECT_EQ(validade.bytes(), naPorta({"          Relatorio de estoque a Vencer", traco,
                                          "Descricao                           Qde     Unit",
                                          "SAL                                -3,00    1,00", " Data de Validade.: ", "", traco}));
    });
}

TEST_F(Periodo, SemNaoImprimeNemLeDeNovoEFalhaEDita)
{
    lista(relatorios::produtosAVencer(), "15/03/2026", "20/03/2026", [&](QWidget* l) {
        auto* g = teste::filho<QTableView>(l, "DBGrid1");
        // Selects the second row so that the check on the current row can tell whether the grid
        // was left alone; a fresh read could lose the choice.
        g->selectRow(1);
        inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = 'SEM'");
        // Expires within the period and is in stock, so a new read would bring the list to three
        // rows.
        produto("9", "NOVO", 1, "1", "2026-03-16");
        clica(l, "Imprimir");
        EXPECT_EQ(saida.aberturas(), 0);
        EXPECT_EQ(grade(l).size(), 2) << "the list is not read again";
        EXPECT_EQ(g->currentIndex().row(), 1);

        inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET LOCALCUPOM = 'LPT1'");
        // The output now refuses to open, which must lead to a message and not pass in silence.
        saida.falhaAoAbrir();
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Não foi possível imprimir o relatório, Verifique!!!"), msg::OK, true);
        clica(l, "Imprimir");
    });
}

// An unreadable list says so, on opening and on printing, instead of showing "nothing due".
TEST_F(Periodo, ListaIlegivelDitaEImpressaoRecusada)
{
    // Built without the lista helper, because here the opening itself brings up a message that has
    // to be expected first.
    relatorios::FrmPeriodo w(relatorios::contasAPagar());
    w.show();
    teste::Modais modais;
    modais.quando("frmListaDupli", teste::eFecha([&](QWidget* l) {
        EXPECT_TRUE(grade(l).isEmpty());
        auto* lista = qobject_cast<relatorios::FrmListaPeriodo*>(l);
        // Lets the test count openings: the printout must be refused at the read, before any
        // output is opened.
        lista->defineFabricaSaida([this](const saida::ParametrosSaida&) { return std::make_unique<teste::RepasseGravada>(saida); });
        teste::Mensagens msgs;
        msgs.espera(QString::fromUtf8("Não foi possível ler o relatório, Verifique!!!"), msg::OK, true);
        clica(l, "Imprimir");
        EXPECT_EQ(saida.aberturas(), 0) << "no printout of a list that could not be read";
        clica(l, "Sair");
    }));
    // Dropped once the dialog is up but before OK, so the list's first read is the one that fails.
    inst.sql(inst.bancoPrincipal(), "DROP TABLE Duplicatas");
    teste::Mensagens msgs;
    msgs.espera(QString::fromUtf8("Não foi possível ler o relatório, Verifique!!!"), msg::OK, true);
    clica(&w, "ok");
    EXPECT_EQ(modais.abertas(), QStringList{"frmListaDupli"});
}

TEST_F(Periodo, RegistradosPeloNome)
{
    // Puts the openers into the shell's table; the lookups by name below depend on it.
    relatorios::registra();
    for (const char* n : {"frmRelatApagar", "frmRelatReceber", "frmRelartValidade", "frmCenterRel"}) {
        SCOPED_TRACE(n);
        const shell::Abridor abre = shell::abridor(n);
        ASSERT_NE(abre, nullptr);
        teste::Modais modais;
        // The name that finds the opener must also be the name of the window it opens, since the
        // handler waits for that same name. Esc has to close each of them, or the opener would not
        // return.
        modais.quando(n, teste::eFecha([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }));
        abre();
        EXPECT_EQ(modais.abertas(), QStringList{n});
    }
}

} // namespace
