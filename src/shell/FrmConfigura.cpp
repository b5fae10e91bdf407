/*
 * Reads the workstation row and the shared settings row into an Estado, shows them in a tabbed
 * window and writes the edited values back. The constructor copies the Estado into the controls,
 * then takes the port settings and the logo straight from the local cursor. Incluir_Click gathers
 * the controls into a Gravacao for grava, which stores the shared label type first and the
 * workstation row after it. Both carrega and grava set g::ModeloFiscal from the stored row. When a
 * column is missing, carrega upgrades the databases and stops, leaving the new columns to a later
 * load.
 */
#include "FrmConfigura.h"

#include "FrmPrincipal.h"
#include "Module1.h"
#include "Sessao.h"
#include "data/CursoresCompartilhados.h"
#include "data/Esquema.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"
#include "platform/TextoBR.h"
#include "ui/TeclaEnter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace configura {

// Ties the text shown in the box to the key and the fiscal value stored for it. The constructor
// fills cmbFiscal in this order and indiceModelo returns positions in it, so index 0 is "NÃO" in
// both; sorting the box alone would select the wrong model.
const QList<Modelo>& modelos()
{
    static const QList<Modelo> m = {
        {QStringLiteral("NÃO"), QStringLiteral("NÃO"), QStringLiteral("NÃO")},
        {QStringLiteral("DARUMA - FS700"), QStringLiteral("DarumaFS700"), QStringLiteral("SIM")},
        {QStringLiteral("DARUMA - TODAS"), QStringLiteral("Daruma"), QStringLiteral("SIM")},
        {QStringLiteral("BEMATECH - TODAS"), QStringLiteral("BEMATECH"), QStringLiteral("SIM")},
        {QStringLiteral("SWEDA IF S-7000 0.3"), QStringLiteral("SWEDA"), QStringLiteral("SIM")},
        {QStringLiteral("SWEDA IF S-7000I 1.0"), QStringLiteral("Sweda7000I"), QStringLiteral("SIM")},
        {QStringLiteral("ELGIN FIT 1E"), QStringLiteral("ELGINFIT1E"), QStringLiteral("SIM")},
        {QStringLiteral("DATAREGIS QUICK"), QStringLiteral("DataRegisQuick"), QStringLiteral("SIM")},
    };
    return m;
}

// Gives the position of a stored key, or -1 for an unknown one, which setCurrentIndex shows as a
// blank box.
int indiceModelo(const QString& chave)
{
    const auto& m = modelos();
    for (int i = 0; i < m.size(); ++i)
        if (m[i].chave == chave) return i;   // keys are case-sensitive
    return -1;
}

namespace {

// The columns the upgrade adds: a row read without one of them cannot fill the window.
const QStringList& colunasNovas()
{
    // The lookup is dereferenced at once, so the schema has to describe "ParamLocal". The list is
    // copied on the first call and kept.
    static const QStringList c = esquema::tabela(QStringLiteral("ParamLocal"))->atualizacao;
    return c;
}

} // namespace

// Works through numbered steps and stops at the first that cannot be done. It does more than read:
// it may upgrade the databases, store printer defaults in the local row and change
// g::ModeloFiscal. Completa means that the last step was reached.
Carga carrega(Cursor& local, Cursor& geral, Estado* estado)
{
    Estado e;
    // Each exit goes through this lambda, so the caller receives whatever was filled in up to that
    // point, even with Interrompida or Atualizada. estado may be null when just the result
    // matters.
    auto fim = [&](Carga c) {
        if (estado) *estado = e;
        return c;
    };
    // 1. Both records read (their owners pointed them: the local file, CaminhoBanco).
    const bool lidoLocal = local.Refresh();
    // Both reads are made before either is judged, so a missing local column still triggers the
    // upgrade when the shared row could not be read.
    const bool lidoGeral = geral.Refresh();
    if (lidoLocal) {
        for (const QString& c : colunasNovas())
            if (!local.temCampo(c)) {
                // One missing column is enough. The row in hand still has the old columns, so the
                // load ends here instead of going on with it.
                AtualizaEstrutura();
                return fim(Carga::Atualizada);
            }
    }
    // lido is empty after a failed read and also when paramLocal gives no value, so the single
    // test below covers both.
    const std::optional<ParamLocal> lido = lidoLocal ? paramLocal(local) : std::nullopt;
    if (!lido || !lidoGeral) return fim(Carga::Interrompida);
    const ParamLocal& p = *lido;

    // 2. The scale box; a ticked box enables the scale parameters as a click does.
    if (p.utilizarBalanca) {
        e.utilBal = true;
        e.frameConfHabilitado = true;
    }
    // 3. Label type.
    if (geral.EOF_()) return fim(Carga::Interrompida);
    // Just 1 selects the first type. A stored 0, 2 or text that is no number gives false, and
    // mostraEstado then ticks Option2.
    e.option1 = geral.campo("TipoBalanca").toInt() == 1;
    // 4. Print destination; the legacy file name and anything unknown show "Sem Impressora".
    if (p.localCupom == "Padrao") e.impressora = "Padrao";
    else if (p.localCupom == "LPT1") e.impressora = "optLPT1";
    else if (p.localCupom == "COM1") e.impressora = "optCOM1";
    else e.impressora = "TEMP";
    // 5. The fiscal model of the whole run; an empty model ends the load here.
    if (!p.nomeFiscal) return fim(Carga::Interrompida);
    // Exits before this point leave the model of an earlier load in place; a failure after it does
    // not undo the new one.
    g::ModeloFiscal = *p.nomeFiscal;
    // 6.
    e.fiscal = indiceModelo(g::ModeloFiscal);
    // 7.
    e.gavDin = p.usaGaveta() ? 0 : 1;
    // 8. A new or upgraded row gets its printer defaults before anything is shown.
    std::optional<ParamLocal> impressao = p;
    // The font size alone decides. When it is empty both defaults are stored, "9" for the font and
    // "8" for the spacing; when it is filled the spacing stays as it is, even if empty.
    if (p.tamanhoFonte.isEmpty()) {
        if (!local.Edit()) return fim(Carga::Interrompida);
        AlteracaoParamLocal padrao;
        padrao.tamanhoFonte = QStringLiteral("9");
        padrao.totEspacoCupom = QStringLiteral("8");
        if (!defineParamLocal(local, padrao) || !local.Update()) {
            (void)local.CancelUpdate();
            return fim(Carga::Interrompida);
        }
        // Taken from the cursor again so that the window shows the row as stored. If that gives no
        // value, the two texts are simply not filled and the load still counts as complete.
        impressao = paramLocal(local);
    }
    // 9.
    if (impressao) {
        e.tamFonte = impressao->tamanhoFonte;
        e.totEspaco = impressao->totEspacoCupom;
    }
    return fim(Carga::Completa);
}

// Makes two separate stores. The label type in geral is already saved when the checks on font and
// spacing run, so a refusal there leaves it changed and the workstation row untouched. False means
// that the user has seen a message; true comes after both updates succeeded.
bool grava(Cursor& local, Cursor& geral, const Gravacao& g)
{
    // Shows the cursor's error and returns false, so a failing step can report and leave in one
    // statement.
    auto falha = [](const Cursor& c) {
        msg::MsgBox(QStringLiteral("Não foi possível gravar as configurações.\n%1").arg(c.erro().descricao),
                    msg::Critical, QStringLiteral("Configurações do Sistema"));
        return false;
    };
    // 1. The shared label type is stored at once.
    if (geral.EOF_() || !geral.Edit()) return falha(geral);
    // The numbers mirror carrega, where 1 ticks Option1 and the rest Option2.
    if (!geral.define("TipoBalanca", g.option1 ? 1 : 2) || !geral.Update()) {
        (void)geral.CancelUpdate();
        return falha(geral);
    }
    // 7. Checked before the workstation row is touched: after either message nothing of it is stored.
    if (!br::ehNumero(g.tamFonte)) {
        msg::MsgBox(QStringLiteral("O Campo Fonte da Letra é para definir o tamanho da impressão, tem que ser numerico"));
        return false;
    }
    if (!br::ehNumero(g.totEspaco)) {
        msg::MsgBox(QStringLiteral("O Campo Total de Espaçamento final, é para determinar o quanto o papel vai subir no final do cupom, tem que ser numerico"));
        return false;
    }
    // 2.
    if (local.EOF_() || !local.Edit()) return falha(local);
    // Carries just the fields to change; one left unset keeps its stored value. The printer names
    // are turned back into what carrega reads: "optLPT1" is stored as "LPT1", and "TEMP" as "SEM",
    // which the next load shows as no printer.
    AlteracaoParamLocal m;
    // 3.
    if (g.impressora == "Padrao") m.localCupom = QStringLiteral("Padrao");
    else if (g.impressora == "optLPT1") m.localCupom = QStringLiteral("LPT1");
    else if (g.impressora == "optCOM1") m.localCupom = QStringLiteral("COM1");
    else m.localCupom = QStringLiteral("SEM");
    // 4.
    m.utilizarBalanca = g.utilBal;
    // 5. Nothing chosen keeps the stored model.
    for (const Modelo& k : modelos())
        if (k.texto == g.textoFiscal) {
            // Key and fiscal value come from the same entry, so the stored pair cannot disagree.
            // An empty text matches no entry and leaves both unset.
            m.nomeFiscal = k.chave;
            m.fiscal = k.fiscal;
            break;
        }
    // 6.
    if (g.textoGavDin == QStringLiteral("SIM")) {
        m.gavetaDin = QStringLiteral("SIM");
        // An empty localGaveta means that no drawer option was ticked, and the stored one is kept.
        // Choosing "NÃO" does not touch it either.
        if (!g.localGaveta.isEmpty()) m.localGaveta = g.localGaveta;
    } else {
        m.gavetaDin = QStringLiteral("NÃO");
    }
    // 8. As shown: the port settings are not validated.
    m.porta = g.porta;
    m.velocidade = g.velocidade;
    m.dataBits = g.dataBits;
    m.stopBits = g.stopBits;
    m.tamanhoFonte = g.tamFonte;
    m.totEspacoCupom = g.totEspaco;
    m.logoMarca = g.logoMarca;
    // A value the row refuses stays refused: the Update below fails naming its field.
    (void)defineParamLocal(local, m);
    // 9.
    if (!local.Update()) {
        falha(local);
        (void)local.CancelUpdate();
        return false;
    }
    // Read from the row after the update, so the model and logo used below are the stored ones and
    // not the texts of the controls. value_or covers a row that gives no value.
    const ParamLocal gravado = paramLocal(local).value_or(ParamLocal{});
    // The fiscal window and the drivers use the model just stored, not the one of the last load.
    if (gravado.nomeFiscal) g::ModeloFiscal = *gravado.nomeFiscal;
    // 10. The background shows the new logo (a picture that cannot be read leaves none).
    shell::mostraLogoFundo(gravado.logoMarca);
    return true;
}

// Called by carrega when a column is missing. It returns nothing: failures are joined into one
// message, a line for each, and whether the columns now exist shows at the next load.
void AtualizaEstrutura()
{
    // The window unloads itself first; the next use of its cursors loads it over the new columns.
    descarrega();
    const QStringList falhas = esquema::atualizaBancos(g::CaminhoBanco);
    if (!falhas.isEmpty()) msg::MsgBox(falhas.join(u'\n'), msg::Critical, QStringLiteral("Configurações do Sistema"));
}

} // namespace configura

// ---------------------------------------------------------------------------------------------

namespace {
// grupo, opcao and combo return widgets without a parent. The layout that later takes them hands
// them to its own widget, so a result that is never placed in a layout would have no owner.
QGroupBox* grupo(const QString& titulo, const char* nome = nullptr)
{
    auto* g = new QGroupBox(titulo);
    if (nome) g->setObjectName(nome);
    return g;
}

QRadioButton* opcao(const QString& texto, const char* nome)
{
    auto* r = new QRadioButton(texto);
    r->setObjectName(nome);
    return r;
}

// addItems selects the first entry of an empty box, so the index is put back to -1 and the box
// stays blank until a stored value is shown. NoInsert keeps typed text out of the list, and
// lineEdit exists just for an editable box, hence the test around it.
QComboBox* combo(const char* nome, const QStringList& itens, bool digitavel)
{
    auto* c = new QComboBox;
    c->setObjectName(nome);
    c->setEditable(digitavel);
    c->addItems(itens);
    c->setCurrentIndex(-1);
    if (digitavel) {
        c->setInsertPolicy(QComboBox::NoInsert);
        modulo1::selecionaAoEntrar(c->lineEdit());
    }
    return c;
}
} // namespace

// Builds the controls, connects them and fills them last. The settings must be loaded before the
// window is created, because the values come from configura::estado() and from the local cursor as
// they are at that moment.
FrmConfigura::FrmConfigura(QWidget* pai) : QDialog(pai)
{
    setObjectName("frmConfigura");
    setWindowTitle(QStringLiteral("Configurações do Sistema"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");

    // Tab "Configurações Básica".
    auto* basica = new QWidget;
    auto* fraImpressora = grupo(QStringLiteral("Config Impressora."), "fraImpressora");
    TEMP = opcao(QStringLiteral("Sem Impressora"), "TEMP");
    optLPT1 = opcao(QStringLiteral("Imprimir para LPT1"), "optLPT1");
    optCOM1 = opcao(QStringLiteral("Imprimir para COM1"), "optCOM1");
    Padrao = opcao(QStringLiteral("Padrão do Windows"), "Padrao");
    // One printer option is ticked from the start, so Incluir_Click finds a name even if
    // mostraEstado matches no button.
    TEMP->setChecked(true);
    TamFonte = combo("TamFonte", {"7", "8", "9,5", "10", "12", "14", "20"}, true);
    TotEspaco = combo("TotEspaco", {"5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}, true);
    auto* fraFonte = grupo(QStringLiteral("Tamanho da Letra"), "fraFonte");
    (new QVBoxLayout(fraFonte))->addWidget(TamFonte);
    auto* fraEspaco = grupo(QStringLiteral("Espaçamento Final Cupom"), "fraEspaco");
    (new QVBoxLayout(fraEspaco))->addWidget(TotEspaco);
    {
        auto* l = new QGridLayout(fraImpressora);
        l->addWidget(TEMP, 0, 0);
        l->addWidget(optLPT1, 1, 0);
        l->addWidget(optCOM1, 2, 0);
        l->addWidget(Padrao, 3, 0);
        l->addWidget(fraFonte, 0, 1, 2, 1);
        l->addWidget(fraEspaco, 2, 1, 2, 1);
    }

    auto* fraExtras = grupo(QStringLiteral("Configurações Extras"), "fraExtras");
    QStringList textosFiscais;
    for (const auto& m : configura::modelos()) textosFiscais << m.texto;
    cmbFiscal = combo("cmbFiscal", textosFiscais, false);
    auto* fraFiscal = grupo(QStringLiteral("Impressora Fiscal"), "fraFiscal");
    (new QVBoxLayout(fraFiscal))->addWidget(cmbFiscal);
    // The order is fixed by carrega, which sets gavDin to 0 for "SIM" and 1 for "NÃO".
    GavDin = combo("GavDin", {QStringLiteral("SIM"), QStringLiteral("NÃO")}, false);
    auto* lblGaveta = new QLabel(QStringLiteral("Usar gaveta de dinheiro:"));
    lblGaveta->setBuddy(GavDin);
    LogoMarca = new QLineEdit;
    LogoMarca->setObjectName("LogoMarca");
    modulo1::selecionaAoEntrar(LogoMarca);
    AcharFoto = new QPushButton(QStringLiteral("..."));
    AcharFoto->setObjectName("AcharFoto");
    AcharFoto->setToolTip(QStringLiteral("Localizar Logo Marca"));
    auto* fraLogo = grupo(QStringLiteral("Logo Marca."), "fraLogo");
    {
        auto* l = new QHBoxLayout(fraLogo);
        l->addWidget(LogoMarca, 1);
        l->addWidget(AcharFoto);
    }
    {
        auto* l = new QGridLayout(fraExtras);
        l->addWidget(fraFiscal, 0, 0, 1, 2);
        l->addWidget(lblGaveta, 1, 0);
        l->addWidget(GavDin, 1, 1);
        l->addWidget(fraLogo, 2, 0, 1, 2);
    }
    {
        auto* l = new QVBoxLayout(basica);
        l->addWidget(fraImpressora);
        l->addWidget(fraExtras);
        l->addStretch();
    }
    SSTab1->addTab(basica, QStringLiteral("Configurações Básica"));

    // Tab "Configurações Balança".
    auto* balanca = new QWidget;
    auto* fraTerminal = grupo(QStringLiteral("Configuração Balança Terminal"), "fraTerminal");
    UtilBal = new QCheckBox(QStringLiteral("Utilizar Balança Terminal"));
    UtilBal->setObjectName("UtilBal");
    FrameConf = grupo(QStringLiteral("Parametros Balança"), "FrameConf");
    Porta = combo("Porta", {"COM1", "COM2", "COM3", "COM4", "COM5"}, true);
    Velocidade = combo("Velocidade", {"1200", "2400", "4800", "9600"}, true);
    DataBits = combo("DataBits", {"7", "8"}, true);
    StopBits = combo("StopBits", {"0", "1", "2"}, true);
    {
        auto* l = new QGridLayout(FrameConf);
        int col = 0;
        // Each pair fills one column, label above box: Porta takes column 0 and StopBits column 3.
        for (auto [rotulo, c] : {std::pair{"Porta", Porta}, std::pair{"Velocidade", Velocidade},
                                 std::pair{"DataBits", DataBits}, std::pair{"StopBits", StopBits}}) {
            auto* lbl = new QLabel(QString::fromLatin1(rotulo));
            lbl->setBuddy(c);
            l->addWidget(lbl, 0, col);
            l->addWidget(c, 1, col);
            ++col;
        }
    }
    {
        auto* l = new QVBoxLayout(fraTerminal);
        l->addWidget(UtilBal);
        l->addWidget(FrameConf);
    }
    auto* fraEtiqueta = grupo(QStringLiteral("Etiqueta da Balança"), "fraEtiqueta");
    Option1 = opcao(QStringLiteral("Primeiro Tipo Preço no final"), "Option1");
    Option2 = opcao(QStringLiteral("Segundo Tipo Peso no final"), "Option2");
    Option1->setChecked(true);
    {
        // Sample labels: product code in digits 2-7, then the price or the weight.
        auto* l = new QGridLayout(fraEtiqueta);
        // Both samples have 13 digits and carry the same five, 01250. The first type reads them as
        // 12,50 in money and the second as 1,250 kg, so the wrong option changes the meaning of a
        // label.
        auto* ex1 = new QLabel(QStringLiteral("2 CCCCCC PPPPP D   (preço: 012,50)"));
        auto* ex2 = new QLabel(QStringLiteral("2 CCCCCC KKGGG D   (peso: 01,250 kg)"));
        for (QLabel* x : {ex1, ex2}) x->setStyleSheet("font-family: monospace;");
        l->addWidget(Option1, 0, 0);
        l->addWidget(ex1, 0, 1);
        l->addWidget(Option2, 1, 0);
        l->addWidget(ex2, 1, 1);
    }
    {
        auto* l = new QVBoxLayout(balanca);
        l->addWidget(fraTerminal);
        l->addWidget(fraEtiqueta);
        l->addStretch();
    }
    SSTab1->addTab(balanca, QStringLiteral("Configurações Balança"));

    // Outside the tabs.
    FrameGav = grupo(QStringLiteral("Opções da Gaveta"), "FrameGav");
    // None of these three is ticked on opening. Saving that way passes an empty localGaveta, which
    // grava takes as "keep the stored one".
    LPT1 = opcao(QStringLiteral("LPT1 em Bematech"), "LPT1");
    optcom = opcao(QStringLiteral("COM1 em Bematech"), "optcom");
    ECF = opcao(QStringLiteral("Em ECF"), "ECF");
    {
        auto* l = new QHBoxLayout(FrameGav);
        l->addWidget(LPT1);
        l->addWidget(optcom);
        l->addWidget(ECF);
    }
    FrameGav->hide();
    Incluir = new QPushButton(QStringLiteral("Gravar"));
    Incluir->setObjectName("Incluir");
    sair = new QPushButton(QStringLiteral("Sair"));
    sair->setObjectName("sair");
    for (QPushButton* b : {Incluir, sair, AcharFoto}) ui::enterPressiona(b);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(FrameGav, 1);
    botoes->addWidget(Incluir);
    botoes->addWidget(sair);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(SSTab1);
    raiz->addLayout(botoes);

    for (QComboBox* c : {TamFonte, TotEspaco, Porta, Velocidade, DataBits, StopBits})
        c->installEventFilter(this);
    // The element type is written out because the three pointers have different classes, and a
    // plain braced list could not deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{LogoMarca, cmbFiscal, GavDin})
        w->installEventFilter(this);

    connect(GavDin, &QComboBox::currentIndexChanged, this,
            [this] { FrameGav->setVisible(GavDin->currentText() == QStringLiteral("SIM")); });
    // clicked is not emitted by setChecked, so this serves the user's clicks and mostraEstado has
    // to enable the frame itself.
    connect(UtilBal, &QCheckBox::clicked, this, [this] { FrameConf->setEnabled(UtilBal->isChecked()); });
    connect(Incluir, &QPushButton::clicked, this, &FrmConfigura::Incluir_Click);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(AcharFoto, &QPushButton::clicked, this, &FrmConfigura::AcharFoto_Click);

    mostraEstado(configura::estado());
    mostraRegistro();
}

void FrmConfigura::mostraEstado(const configura::Estado& e)
{
    if (e.utilBal) UtilBal->setChecked(true);
    // Takes its own flag from the Estado, since ticking the box by code does not run the click
    // handler.
    FrameConf->setEnabled(e.frameConfHabilitado);
    (e.option1 ? Option1 : Option2)->setChecked(true);
    // impressora holds the object name of a radio button, such as "optLPT1" for a stored "LPT1".
    // Renaming the object without changing carrega and grava would break the match.
    if (auto* r = findChild<QRadioButton*>(e.impressora)) r->setChecked(true);
    cmbFiscal->setCurrentIndex(e.fiscal);
    GavDin->setCurrentIndex(e.gavDin);
    // Set directly as well, because currentIndexChanged stays silent when the index does not
    // change.
    FrameGav->setVisible(GavDin->currentText() == QStringLiteral("SIM"));
    // setEditText accepts a value that the list lacks, such as the default "9", which is not among
    // the sizes offered.
    TamFonte->setEditText(e.tamFonte);
    TotEspaco->setEditText(e.totEspaco);
}

// These values bypass the Estado, so they appear even when the load stopped early, for example at
// an empty fiscal model. A cursor not in use, or a row without a value, leaves the boxes as built.
void FrmConfigura::mostraRegistro()
{
    // The bound controls show the record's current values.
    if (!configura::dtaConfLocal().emUso()) return;
    const std::optional<configura::ParamLocal> p = configura::paramLocal(configura::dtaConfLocal().cursor());
    if (!p) return;
    Porta->setEditText(p->porta);
    Velocidade->setEditText(p->velocidade);
    DataBits->setEditText(p->dataBits);
    StopBits->setEditText(p->stopBits);
    LogoMarca->setText(p->logoMarca);
}

void FrmConfigura::Incluir_Click()
{
    configura::Gravacao g;
    g.option1 = Option1->isChecked();
    // The object name is what grava compares. The buttons exclude one another, so at most one of
    // them sets it.
    for (QRadioButton* r : {TEMP, Padrao, optLPT1, optCOM1})
        if (r->isChecked()) g.impressora = r->objectName();
    g.utilBal = UtilBal->isChecked();
    // With nothing selected the text is empty, which makes grava keep the stored model.
    g.textoFiscal = cmbFiscal->currentIndex() >= 0 ? cmbFiscal->currentText() : QString();
    g.textoGavDin = GavDin->currentText();
    if (LPT1->isChecked()) g.localGaveta = "LPT1";
    else if (optcom->isChecked()) g.localGaveta = "COM1";
    else if (ECF->isChecked()) g.localGaveta = "ECF";
    g.tamFonte = TamFonte->currentText();
    g.totEspaco = TotEspaco->currentText();
    g.porta = Porta->currentText();
    g.velocidade = Velocidade->currentText();
    g.dataBits = DataBits->currentText();
    g.stopBits = StopBits->currentText();
    g.logoMarca = LogoMarca->text();
    // The result is not used: grava has shown its own message, and the window stays open either
    // way for corrections or another save.
    configura::grava(configura::dtaConfLocal().cursor(), configura::dtaConfGeral().cursor(), g);
}

// Just fills the path box; the logo is stored when "Gravar" is pressed. Cancelling, or choosing a
// file that is refused, leaves the previous path there.
void FrmConfigura::AcharFoto_Click()
{
    QFileDialog dlg(this, QStringLiteral("Localizar Logo Marca"));
    dlg.setObjectName("CommonDialog1");
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(QStringLiteral("Logo Marca (*)"));
    if (modal::mostra(&dlg) != QDialog::Accepted) return;
    const QStringList escolhidos = dlg.selectedFiles();
    if (escolhidos.isEmpty() || escolhidos.first().isEmpty()) return;
    // The name filter lets every file through, so the choice is checked here before it reaches the
    // box.
    if (!shell::FrmPrincipal::arquivoDeImagem(escolhidos.first())) {
        msg::MsgBox(QString::fromUtf8("O arquivo escolhido não é uma imagem."), msg::Exclamation);
        return;
    }
    LogoMarca->setText(escolhidos.first());
}

// Returning true keeps Enter from the dialog, where it could press a button. The watched object is
// not tested, so a control that needs its own Enter must not have this filter installed.
bool FrmConfigura::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Enter confirms the box and moves on.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
