// The restaurant's table map as a waiter meets it: the 150 buttons in their states' colours
// under every skin, reserving, deactivating, consulting, opening a table's bill on the sales
// screen, moving a bill and the walk-in sale; another workstation at the same tables.
#include "apoio_vendas.h"
#include "support/Aparencia.h"
#include "support/OutraEstacao.h"
#include "sales/FrmControleMesas.h"
#include "pickers/Pesquisa.h"
#include "shell/Janelas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QProcess>

namespace {

using vendas::FrmControleMesas;

const QRgb Livre = qRgb(192, 192, 255), EmUso = qRgb(255, 255, 0), Reservada = qRgb(255, 128, 0),
           Desativada = qRgb(192, 255, 192), Cinza = qRgb(224, 224, 224), Verde = qRgb(128, 255, 128);

QString u8(const char* s) { return QString::fromUtf8(s); }

// A scripted box service that also lets another workstation act at one prompt, between the
// map's paint and its write.
class MensagensComOutra : public teste::Mensagens {
public:
    MensagensComOutra(QString prompt, std::function<void()> acao) : prompt_(std::move(prompt)), acao_(std::move(acao)) {}
    QString entrada(const QString& prompt, const QString& titulo, const QString& padrao, bool* ok) override
    {
        if (acao_ && prompt.contains(prompt_)) std::exchange(acao_, {})();
        return teste::Mensagens::entrada(prompt, titulo, padrao, ok);
    }
private:
    QString prompt_;
    std::function<void()> acao_;
};

struct Mesas : apoio::Vendas {
    std::unique_ptr<FrmControleMesas> dono;
    FrmControleMesas* mapa = nullptr;   // the one the test looks at (the main window's entry keeps its own)

    void SetUp() override
    {
        apoio::Vendas::SetUp();
        vendas::registra();
    }
    void TearDown() override
    {
        dono.reset();
        shell::abreVendas = nullptr;
        shell::abreMesas = nullptr;
        apoio::Vendas::TearDown();
    }
    FrmControleMesas* abreMapa()
    {
        dono = std::make_unique<FrmControleMesas>();
        mapa = dono.get();
        mapa->show();
        EXPECT_TRUE(mapa->MesaEmUso());
        return mapa;
    }
    QPushButton* M(int n) { return teste::filho<QPushButton>(mapa, QStringLiteral("M(%1)").arg(n)); }
    QRgb cor(QWidget* w) { return teste::corDeFundo(teste::foto(w)); }
    void naMesa(int n, const QString& codigo, const QString& produto, const QVariant& situacao = {})
    {
        inst.sql(inst.bancoPrincipal(),
                 "INSERT INTO \"" + mesas::tabela(n) + "\" (Codigo, Produto, qde, pv, pc, Valor, desconto, ICMS, Situacao) "
                 "VALUES (?, ?, 1, 5, 2, 5, 0, 'FF', ?)",
                 {codigo, produto, situacao});
    }
    QStringList linhasDa(int n)
    {
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT Codigo, Produto, Situacao FROM \"" + mesas::tabela(n) + "\" ORDER BY rowid");
    }
    // The button's colour and tool tip, as the waiter sees them.
    void esperaMesa(int n, QRgb rgb, const QString& dica)
    {
        SCOPED_TRACE(n);
        EXPECT_EQ(QColor(cor(M(n))).name(), QColor(rgb).name());
        EXPECT_EQ(M(n)->toolTip(), dica);
    }
    // The sales screen over a table's bill: checks what the map set up, then runs the step.
    void naTela(teste::Modais& modais, std::function<void(QWidget*)> passo)
    {
        modais.quando("frmVendas", [passo](QWidget* w) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            passo(w);
            EXPECT_FALSE(w->isVisible());
        });
    }
};

void sai(QWidget* tela) { QTest::keyClick(tela, Qt::Key_Escape); }

void vende(QWidget* tela, const char* codigo)
{
    teste::digita(tela, "txtPesquisa", QString::fromLatin1(codigo));
    QTest::keyClick(teste::filho<QLineEdit>(tela, "txtPesquisa"), Qt::Key_Return);
}

TEST_F(Mesas, MapaComOsCentoECinquentaBotoesALegendaEAsFuncoes)
{
    abreMapa();
    EXPECT_EQ(mapa->objectName(), "frmControleMesas");
    EXPECT_EQ(mapa->windowTitle(), u8("Controle de Mesas  - Clique com o mouse no número correspondente a mesa a ser controlada"));
    auto* grade = qobject_cast<QGridLayout*>(teste::filho<QGroupBox>(mapa, "Frame1")->layout());
    ASSERT_TRUE(grade);
    for (int n = 1; n <= 150; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(M(n)->text(), QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
        int linha = -1, coluna = -1, a, b;
        grade->getItemPosition(grade->indexOf(M(n)), &linha, &coluna, &a, &b);
        EXPECT_EQ(linha, (n - 1) / 15);
        EXPECT_EQ(coluna, (n - 1) % 15);
        EXPECT_TRUE(M(n)->font().bold());
        EXPECT_TRUE(M(n)->toolTip().isEmpty());
    }
    EXPECT_EQ(teste::filho<QGroupBox>(mapa, "Frame2")->title(), u8("informações de Cores"));
    EXPECT_EQ(teste::filho<QGroupBox>(mapa, "Frame3")->title(), u8("Funções Extras"));
    const struct { const char* nome; const char* texto; const char* dica; } legenda[] = {
        {"lblDesativada", "Desativada", "Mesas Desativadas"},
        {"lblLivres", "Livres", "Mesas Livres"},
        {"lblReservada", "Reservada", "Mesas Reservadas"},
        {"lblEmUso", "Em Eso", "Mesas em Uso"},
    };
    for (const auto& l : legenda) {
        EXPECT_EQ(teste::filho<QLabel>(mapa, l.nome)->text(), u8(l.texto));
        EXPECT_EQ(teste::filho<QLabel>(mapa, l.nome)->toolTip(), u8(l.dica));
    }
    const struct { const char* nome; const char* texto; const char* dica; } funcoes[] = {
        {"reservar", "&Reservar", "Reservar Uma Mesa"},
        {"Desativar", "&Desativar", "Desativar Uma Mesa"},
        {"Trasferir", "&Trasferir", "Trasferir Todos Os Itens de Uma Mesa Para Outra."},
        {"Consultar", "Consultar", "Colsultar Reservas e desativadas"},
        {"avulso", "Venda", "Realizar Vendas Avulsas"},
        {"Sair", "&Sair", "Sair do Controle de Mesas"},
    };
    QStringList ordem;
    for (QObject* o : teste::filho<QGroupBox>(mapa, "Frame3")->children())
        if (auto* b = qobject_cast<QPushButton*>(o)) ordem << b->objectName();
    EXPECT_EQ(ordem, (QStringList{"reservar", "Desativar", "Trasferir", "Consultar", "avulso"}));
    for (const auto& f : funcoes) {
        EXPECT_EQ(teste::filho<QPushButton>(mapa, f.nome)->text(), u8(f.texto));
        EXPECT_EQ(teste::filho<QPushButton>(mapa, f.nome)->toolTip(), u8(f.dica));
    }
    // Esc is Sair: the map goes away.
    QTest::keyClick(M(1), Qt::Key_Escape);
    EXPECT_FALSE(mapa->isVisible());
}

// Skins colour every push button: the map's states read alike in each look.
TEST_F(Mesas, CoresDosEstadosEmCadaAparencia)
{
    naMesa(1, "000042", "ARROZ");
    naMesa(2, "002", "JOAO", "RESER");
    naMesa(3, "003", "QUEBRADA", "DESAT");
    for (const QString& s : teste::aparencias()) {
        SCOPED_TRACE(s.toStdString());
        const teste::Aparencia aparencia(s);
        ASSERT_TRUE(aparencia.carregada());
        abreMapa();
        QApplication::processEvents();
        esperaMesa(1, EmUso, "Mesa em uso");
        esperaMesa(2, Reservada, "Cliente.: JOAO");
        esperaMesa(3, Desativada, "Motivo.: QUEBRADA");
        esperaMesa(4, Livre, "");
        const struct { const char* nome; QRgb rgb; } outros[] = {
            {"lblDesativada", Desativada}, {"lblLivres", Livre}, {"lblReservada", Reservada}, {"lblEmUso", EmUso},
            {"reservar", Reservada},       {"Desativar", Desativada}, {"Trasferir", Livre}, {"Consultar", Cinza},
            {"avulso", Cinza},             {"Sair", Verde},
        };
        for (const auto& o : outros)
            EXPECT_EQ(QColor(cor(teste::filho<QWidget>(mapa, o.nome))).name(), QColor(o.rgb).name()) << o.nome;
        // The focused table still shows the keyboard's place, in its own colour.
        mapa->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mapa));
        M(2)->setFocus();
        QApplication::processEvents();
        const QImage comFoco = teste::foto(M(2));
        EXPECT_EQ(QColor(teste::corDeFundo(comFoco)).name(), QColor(Reservada).name());
        M(3)->setFocus();
        QApplication::processEvents();
        EXPECT_NE(teste::foto(M(2)), comFoco);
    }
}

// The whole service of two tables through the windows, the map opened from the main window's
// entry: a reservation, a deactivation, both consulted, a bill opened, kept, moved and closed.
TEST_F(Mesas, ReservaDesativaConsultaAbreTransfereEFecha)
{
    parametro("LOCALCUPOM", "Padrao");
    g::OperadorCaixa = "03 OPERADOR.: JOANA";
    frmVendas::defineTxtPesquisa("000042");   // left there by a pick
    teste::Modais modais;
    QStringList passos;
    modais.quando("frmConsultaMesas", teste::eFecha([&](QWidget* w) {
        EXPECT_EQ(teste::linhasDaGrade(teste::filho<QListWidget>(w, "lstReserva")), QStringList{"007 - JOAO DA SILVA"});
        EXPECT_EQ(teste::linhasDaGrade(teste::filho<QListWidget>(w, "lstDesativada")), QStringList{"008 - CADEIRA QUEBRADA"});
        teste::clica(w, "Sair");
        passos << "consulta";
    }));
    modais.quando("frmControleMesas", teste::eFecha([&](QWidget* w) {
        mapa = static_cast<FrmControleMesas*>(w);
        EXPECT_TRUE(frmVendas::txtPesquisa().isEmpty());
        {
            teste::Mensagens m;
            m.esperaEntrada("Digite o Numero da mesa a reservar.:", "7").esperaEntrada("Nome do Cliente da reserva.: ", "JOAO DA SILVA");
            teste::clica(w, "reservar");
        }
        esperaMesa(7, Reservada, "Cliente.: JOAO DA SILVA");
        {
            teste::Mensagens m;
            m.esperaEntrada("Digite o Numero da mesa a Desativar.:", "8").esperaEntrada(u8("Motivo da Desativação.: "), "CADEIRA QUEBRADA");
            teste::clica(w, "Desativar");
        }
        esperaMesa(8, Desativada, "Motivo.: CADEIRA QUEBRADA");
        teste::clica(w, "Consultar");

        // A free table's bill: two items, then left open.
        naTela(modais, [&](QWidget* tela) {
            EXPECT_EQ(frmVendas::dtaCaixa().cursor().Caption, "Comanda da Mesa 005");
            EXPECT_EQ(teste::filho<QLabel>(tela, "nomeVendedor")->text(), "03 OPERADOR.: JOANA");
            EXPECT_EQ(teste::filho<QLineEdit>(tela, "txtPesquisa")->text(), "");
            vende(tela, "000042");
            vende(tela, "000487");
            sai(tela);
            passos << "conta aberta";
        });
        teste::clica(w, "M(5)");
        esperaMesa(5, EmUso, "Mesa em uso");
        EXPECT_EQ(linhasDa(5), (QStringList{"000042 | ARROZ TIPO 1 | <nulo>", "000487 | FEIJAO | <nulo>"}));

        {
            teste::Mensagens m;
            m.esperaEntrada("Digite o Numero da mesa a origem\rOnde se tem os produtos.:", "5", true, false)
                .esperaEntrada("Digite o Numero da mesa a Destino\rOnde se vai por os produtos.:", "12", true, false)
                .espera(u8("Trasferência Concluída"));
            teste::clica(w, "Trasferir");
            ASSERT_EQ(m.mostradas().size(), 3u);
            EXPECT_EQ(m.mostradas()[0].titulo, u8("Transferência de Mesa"));
            EXPECT_EQ(m.mostradas()[2].titulo, u8("Transferência de Mesa."));
        }
        esperaMesa(12, EmUso, "Mesa em uso");
        esperaMesa(5, Livre, "");
        EXPECT_TRUE(linhasDa(5).isEmpty());
        EXPECT_EQ(linhasDa(12).size(), 2);

        // Closed at the new table: paid in cash, the screen left empty.
        naTela(modais, [&](QWidget* tela) {
            EXPECT_EQ(frmVendas::dtaCaixa().cursor().Caption, "Comanda da Mesa 012");
            EXPECT_EQ(teste::filho<QLabel>(tela, "nomeVendedor")->text(), "03 OPERADOR.: JOANA");
            EXPECT_EQ(teste::filho<QLabel>(tela, "Total")->text(), "R$ 15,98");
            apoio::fechaEmDinheiro(tela);
            sai(tela);
            passos << "conta fechada";
        });
        teste::clica(w, "M(12)");
        esperaMesa(12, Livre, "");
        esperaMesa(5, Livre, "");
        teste::clica(w, "Sair");
        EXPECT_FALSE(w->isVisible());
        passos << "saiu";
    }));
    ASSERT_TRUE(shell::abreMesas);
    shell::abreMesas();
    EXPECT_EQ(passos, (QStringList{"consulta", "conta aberta", "conta fechada", "saiu"}));
    EXPECT_TRUE(linhasDa(12).isEmpty());
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT Produto FROM MovProd ORDER BY Produto"),
              (QStringList{"ARROZ TIPO 1", "FEIJAO"}));
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT count(*) FROM MovProd WHERE Codigo IN ('007', '008', '000007', '000008')"),
              QStringList{"0"});
}

// A table another workstation emptied (its bill closed there) is free at this map's next paint,
// and then takes a reservation.
TEST_F(Mesas, MesaEsvaziadaPorOutraEstacaoFicaLivreNaProximaPintura)
{
    naMesa(9, "000042", "ARROZ");
    abreMapa();
    esperaMesa(9, EmUso, "Mesa em uso");
    QProcess outra;
    ASSERT_TRUE(teste::iniciaOutraEstacao(outra, teste::programaDeTeste("talvo-teste-mesa"), {"esvazia", inst.raiz(), "9"}));
    ASSERT_TRUE(outra.waitForFinished(30000));
    ASSERT_EQ(outra.exitCode(), 0) << outra.readAllStandardError().toStdString();
    esperaMesa(9, EmUso, "Mesa em uso");   // until the next paint
    teste::Mensagens m;
    m.esperaEntrada("Digite o Numero da mesa a reservar.:", "9").esperaEntrada("Nome do Cliente da reserva.: ", "ANA");
    teste::clica(mapa, "reservar");
    esperaMesa(9, Reservada, "Cliente.: ANA");
    EXPECT_EQ(linhasDa(9), QStringList{"009 | ANA | RESER"});
}

// The table number as typed, the range message and the refusals of a table that is not free.
TEST_F(Mesas, ReservaEDesativacaoPeloNumeroDigitado)
{
    naMesa(2, "000042", "ARROZ");
    naMesa(3, "003", "JOAO", "RESER");
    naMesa(4, "004", "QUEBRADA", "DESAT");
    abreMapa();
    const QString faixa = u8("Digite um número entre 1 e 150 para reservar");
    const QString naoPermitida = u8("\rNão é permitido uma reserva nesse momento,\rAguarde liberação");
    const QString naoPermitidaDesat = u8("\rNão é permitido uma DESATIVAÇÃO nesse momento,\rAguarde liberação");
    const struct { bool reserva; const char* digitado; bool ok; QString aviso; const char* titulo; int marcada; } casos[] = {
        {true, "", false, {}, nullptr, 0},
        {true, "", true, {}, nullptr, 0},
        {true, "mesa sete", true, {}, nullptr, 0},
        {true, "0", true, faixa, "Talvo-Plus", 0},
        {true, "151", true, faixa, "Talvo-Plus", 0},
        {true, "-3", true, faixa, "Talvo-Plus", 0},
        {false, "0", true, faixa, "Talvo-Plus", 0},
        {true, "2", true, "Essa mesa esta EM USO," + naoPermitida, "RESERVA DE MESAS", 0},
        {true, "3", true, "Essa mesa ja esta RESERVADA, " + naoPermitida, "RESERVA DE MESAS", 0},
        {true, "4", true, "Essa mesa esta DESATIVADA, " + naoPermitida, "RESERVA DE MESAS", 0},
        {false, "2", true, "Essa mesa esta EM USO," + naoPermitidaDesat, "DESATIVAÇÃO DE MESAS", 0},
        {true, " 7 ", true, {}, nullptr, 7},
        {true, "10,5", true, {}, nullptr, 10},   // a half to the even number
        {false, "11,5", true, {}, nullptr, 12},
        {true, "20,4", true, {}, nullptr, 20},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        teste::Mensagens m;
        m.esperaEntrada(c.reserva ? "Digite o Numero da mesa a reservar.:" : "Digite o Numero da mesa a Desativar.:", c.digitado, c.ok);
        if (!c.aviso.isEmpty()) m.espera(c.aviso);
        if (c.marcada) m.esperaEntrada(c.reserva ? "Nome do Cliente da reserva.: " : u8("Motivo da Desativação.: "), "");
        teste::clica(mapa, c.reserva ? "reservar" : "Desativar");
        if (c.titulo) EXPECT_EQ(m.mostradas().back().titulo, u8(c.titulo));
        if (c.marcada) {
            // No name: the tool tip as typed until the next paint, the marker's "-" after it.
            esperaMesa(c.marcada, c.reserva ? Reservada : Desativada, c.reserva ? "Cliente.: " : "Motivo.: ");
            EXPECT_EQ(linhasDa(c.marcada), QStringList{mesas::tabela(c.marcada) + " | - | " + (c.reserva ? "RESER" : "DESAT")});
        }
    }
    for (int n = 1; n <= 150; ++n)
        if (n != 7 && n != 10 && n != 12 && n != 20 && (n < 2 || n > 4)) EXPECT_TRUE(linhasDa(n).isEmpty()) << n;
    ASSERT_TRUE(mapa->MesaEmUso());
    esperaMesa(7, Reservada, "Cliente.: -");
    esperaMesa(12, Desativada, "Motivo.: -");
}

// A name longer than the marker keeps: the tool tip shows it whole until the next paint.
TEST_F(Mesas, NomeLongoNaReserva)
{
    abreMapa();
    const QString nome = QString(45, u'N') + QString(15, u'X');
    teste::Mensagens m;
    m.esperaEntrada("Digite o Numero da mesa a reservar.:", "7").esperaEntrada("Nome do Cliente da reserva.: ", nome);
    teste::clica(mapa, "reservar");
    esperaMesa(7, Reservada, "Cliente.: " + nome);
    mapa->MesaEmUso();
    esperaMesa(7, Reservada, "Cliente.: " + nome.left(45));
}

// Another workstation starts a bill on the table between this map's paint and its reservation:
// the marker is not written among that bill's items; the waiter is told the table is in use.
TEST_F(Mesas, ReservaDeMesaQueOutraEstacaoAbriuNesseMeioTempo)
{
    abreMapa();
    MensagensComOutra m("Nome do Cliente da reserva.: ", [this] { naMesa(7, "000042", "ARROZ"); });
    m.esperaEntrada("Digite o Numero da mesa a reservar.:", "7")
        .esperaEntrada("Nome do Cliente da reserva.: ", "JOAO")
        .espera(u8("Essa mesa esta EM USO,\rNão é permitido uma reserva nesse momento,\rAguarde liberação"));
    teste::clica(mapa, "reservar");
    esperaMesa(7, EmUso, "Mesa em uso");
    EXPECT_EQ(linhasDa(7), QStringList{"000042 | ARROZ | <nulo>"});
}

// A reserved or deactivated table asks first (Yes the default); No keeps it, Yes takes out its
// marker only and opens the bill.
TEST_F(Mesas, AbrirMesaReservadaOuDesativada)
{
    naMesa(3, "003", "JOAO", "RESER");
    naMesa(4, "004", "QUEBRADA", "DESAT");
    // An older fault: a reservation written over a bill already started.
    naMesa(6, "006", "MARIA", "RESER");
    naMesa(6, "000042", "ARROZ TIPO 1");
    abreMapa();
    const QString reservada = u8("Essa Mesa se Encontra RESERVADA\r\rCliente.: JOAO\r\rConfirma utilização dela agora ? ");
    const QString desativada = u8("Essa Mesa se Encontra DESATIVADA\r\rMOTIVO.: QUEBRADA\r\rConfirma utilização dela agora ? ");
    {
        teste::Mensagens m;
        m.espera(reservada, msg::No);
        teste::clica(mapa, "M(3)");
        ASSERT_EQ(m.mostradas().size(), 1u);
        EXPECT_EQ(m.mostradas()[0].titulo, u8("CONFIRMAR ATIVAÇÃO DA RESERVA"));
        EXPECT_EQ(m.mostradas()[0].estilo, msg::YesNo | msg::Question | msg::DefaultButton1);
    }
    esperaMesa(3, Reservada, "Cliente.: JOAO");
    EXPECT_EQ(linhasDa(3).size(), 1);

    teste::Modais modais;
    int telas = 0;
    naTela(modais, [&](QWidget* tela) {
        ++telas;
        EXPECT_TRUE(teste::filho<QListWidget>(tela, "Listagem")->count() == 0 || telas == 2);
        // While the bill is up the map shows the table in use.
        const int n = telas == 1 ? 4 : 6;
        EXPECT_EQ(QColor(cor(M(n))).name(), QColor(EmUso).name());
        sai(tela);
    });
    {
        teste::Mensagens m;
        m.espera(desativada, msg::Yes);
        teste::clica(mapa, "M(4)");
        EXPECT_EQ(m.mostradas()[0].titulo, u8("CONFIRMAR LIBERAÇÃO DA MESA"));
    }
    EXPECT_TRUE(linhasDa(4).isEmpty());
    esperaMesa(4, Livre, "");
    {
        teste::Mensagens m;
        m.espera(u8("Essa Mesa se Encontra RESERVADA\r\rCliente.: MARIA"), msg::Yes, true);
        teste::clica(mapa, "M(6)");
    }
    EXPECT_EQ(telas, 2);
    EXPECT_EQ(linhasDa(6), QStringList{"000042 | ARROZ TIPO 1 | <nulo>"});
    esperaMesa(6, EmUso, "Mesa em uso");
}

// The transfer's prompts and refusals; nothing moves unless both tables are as the map says.
TEST_F(Mesas, TransferenciaRecusada)
{
    naMesa(1, "000042", "ARROZ");
    naMesa(2, "000487", "FEIJAO");
    naMesa(3, "003", "JOAO", "RESER");
    abreMapa();
    const QString origem = u8("É nescessário a escolhe de uma mesa EM USO como mesa origem");
    const QString destino = u8("É nescessário a escolhe de uma mesa VAZIA como mesa destino");
    const QString faixa = "Digite um numero entre 1 e 150";
    const struct { const char* de; const char* para; QStringList avisos; } casos[] = {
        {"", nullptr, {}},
        {"0", nullptr, {}},
        {"a", nullptr, {}},
        {"200", nullptr, {faixa, origem}},
        {"3", nullptr, {origem}},   // reserved
        {"9", nullptr, {origem}},   // free
        {"1", "", {}},
        {"1", "0", {}},
        {"1", "1", {destino}},
        {"1", "2", {destino}},
        {"1", "3", {destino}},
        {"1", "151", {faixa, destino}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.de) + " -> " + (c.para ? c.para : "-"));
        teste::Mensagens m;
        m.esperaEntrada("Digite o Numero da mesa a origem", c.de);
        if (c.para) m.esperaEntrada("Digite o Numero da mesa a Destino", c.para);
        for (const QString& a : c.avisos) m.espera(a);
        teste::clica(mapa, "Trasferir");
        if (!c.avisos.isEmpty() && c.avisos.last() != faixa)
            EXPECT_EQ(m.mostradas().back().titulo, u8("TRASFERÊNCIA DE MESA"));
    }
    // A bill started on the destination at another workstation after the map was painted.
    {
        MensagensComOutra m("Digite o Numero da mesa a Destino", [this] { naMesa(10, "000001", "PAO"); });
        m.esperaEntrada("Digite o Numero da mesa a origem", "1").esperaEntrada("Digite o Numero da mesa a Destino", "10").espera(destino);
        teste::clica(mapa, "Trasferir");
    }
    EXPECT_EQ(linhasDa(1), QStringList{"000042 | ARROZ | <nulo>"});
    EXPECT_EQ(linhasDa(10), QStringList{"000001 | PAO | <nulo>"});
    esperaMesa(10, EmUso, "Mesa em uso");
}

// The walk-in sale from the map: the local "venda", no table touched.
TEST_F(Mesas, VendaAvulsaPeloMapa)
{
    naMesa(1, "000042", "ARROZ");
    abreMapa();
    teste::Modais modais;
    naTela(modais, [&](QWidget* tela) {
        const Cursor& c = frmVendas::dtaCaixa().cursor();
        EXPECT_EQ(c.RecordSource, "venda");
        EXPECT_TRUE(banco::mesmoArquivo(c.DatabaseName, inst.bancoLocal()));
        EXPECT_EQ(teste::filho<QLabel>(tela, "nomeVendedor")->text(), apoio::Operador);
        vende(tela, "000042");
        teste::Mensagens m;
        m.espera("Confirma Abondonar essa venda? ", msg::Yes);
        sai(tela);
        sai(tela);
    });
    teste::clica(mapa, "avulso");
    EXPECT_EQ(modais.abertas(), QStringList{"frmVendas"});
    esperaMesa(1, EmUso, "Mesa em uso");
    for (int n = 2; n <= 150; ++n) EXPECT_TRUE(linhasDa(n).isEmpty()) << n;
}

// A missing or damaged item table is named; the others are painted and used as ever.
TEST_F(Mesas, MesaQueFaltaEhNomeadaEAsOutrasFuncionam)
{
    naMesa(1, "000042", "ARROZ");
    inst.sql(inst.bancoPrincipal(), "DROP TABLE \"077\"");
    teste::Mensagens m;
    m.espera("A tabela da mesa 077 não existe no banco de dados", msg::OK, true);
    dono = std::make_unique<FrmControleMesas>();
    mapa = dono.get();
    mapa->show();
    EXPECT_TRUE(mapa->MesaEmUso());
    EXPECT_TRUE(m.mostradas().back().texto.startsWith(u8("Não foi possível ler todas as mesas")));
    EXPECT_FALSE(M(77)->isEnabled());
    EXPECT_TRUE(M(77)->toolTip().contains("077"));
    esperaMesa(1, EmUso, "Mesa em uso");
    m.espera("mesa 077", msg::OK, true)
        .esperaEntrada("Digite o Numero da mesa a reservar.:", "77")
        .espera(u8("Não foi possível ler a mesa, Verifique!!!\nA tabela da mesa 077 não existe no banco de dados"));
    teste::clica(mapa, "reservar");
}

// The arrows walk the grid of tables and stop at its edges.
TEST_F(Mesas, SetasAndamPelasMesas)
{
    abreMapa();
    mapa->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mapa));
    M(1)->setFocus();
    const struct { int tecla; int mesa; } passos[] = {
        {Qt::Key_Right, 2}, {Qt::Key_Down, 17}, {Qt::Key_Left, 16}, {Qt::Key_Left, 16}, {Qt::Key_Up, 1},
        {Qt::Key_Up, 1},    {Qt::Key_Left, 1},  {Qt::Key_Down, 16},
    };
    for (const auto& p : passos) {
        teste::tecla(p.tecla);
        EXPECT_EQ(QApplication::focusWidget(), M(p.mesa)) << p.mesa;
    }
}

// Another workstation holding the shared file: the map says why it cannot read the tables and
// the action stops, its buttons as they were; a move waits for the lock, gives up and moves
// nothing.
TEST_F(Mesas, OutraEstacaoSegurandoOBanco)
{
    naMesa(5, "000042", "ARROZ");
    abreMapa();
    banco::fechaTodos();
    banco::defineEsperaBloqueio(300);
    struct Volta { ~Volta() { banco::defineEsperaBloqueio(5000); } } volta;
    {
        QProcess outra;
        ASSERT_TRUE(teste::outraEstacaoPronta(outra, {"exclusiva", inst.raiz(), "60000"}));
        teste::Mensagens m;
        m.espera(u8("Não foi possível ler as mesas, Verifique!!!\n"), msg::OK, true);
        teste::clica(mapa, "reservar");   // no prompt after the message
        outra.kill();
        outra.waitForFinished();
    }
    esperaMesa(5, EmUso, "Mesa em uso");
    EXPECT_TRUE(M(5)->isEnabled());
    {
        QProcess outra;
        teste::Mensagens m;
        MensagensComOutra comOutra("Digite o Numero da mesa a Destino",
                                   [&] { ASSERT_TRUE(teste::outraEstacaoPronta(outra, {"segura", inst.raiz(), "60000"})); });
        comOutra.esperaEntrada("Digite o Numero da mesa a origem", "5")
            .esperaEntrada("Digite o Numero da mesa a Destino", "12")
            .espera(u8("Não foi possível transferir a mesa 005 para a mesa 012, nada foi alterado, Verifique!!!\n"), msg::OK, true);
        teste::clica(mapa, "Trasferir");
        outra.kill();
        outra.waitForFinished();
    }
    {
        QProcess outra;
        ASSERT_TRUE(teste::outraEstacaoPronta(outra, {"segura", inst.raiz(), "60000"}));
        teste::Mensagens m;
        m.esperaEntrada("Digite o Numero da mesa a reservar.:", "7")
            .esperaEntrada("Nome do Cliente da reserva.: ", "JOAO")
            .espera(u8("Não foi possível reservar a mesa 007, Verifique!!!\n"), msg::OK, true);
        teste::clica(mapa, "reservar");
        outra.kill();
        outra.waitForFinished();
    }
    esperaMesa(7, Livre, "");
    EXPECT_EQ(linhasDa(5), QStringList{"000042 | ARROZ | <nulo>"});
    EXPECT_TRUE(linhasDa(12).isEmpty());
    EXPECT_TRUE(linhasDa(7).isEmpty());
}

} // namespace
