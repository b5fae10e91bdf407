#pragma once
// The program's windows as a user reaches them: an administrator in the maximised main window,
// each window opened through its menu item (and, for the windows other windows open, through
// those), answered modally where it shows. The program runs on a 1366x768 screen
// (test_janelas_tela.cpp).
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Janelas.h"
#include "support/Restaura.h"
#include "accounts/Contas.h"
#include "cash/Caixa.h"
#include "catalogue/Catalogo.h"
#include "data/CursoresCompartilhados.h"
#include "data/Globais.h"
#include "data/Instalacao.h"
#include "reports/Relatorios.h"
#include "sales/Vendas.h"
#include "shell/Janelas.h"
#include "shell/FrmLogin.h"
#include "shell/MdiPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace apoio_janelas {

// What a window on the way does to open the next one.
struct Passo {
    const char* janela;
    std::function<void(QWidget*)> abreAProxima;
};

struct Janela {
    const char* nome;                         // objectName of the window looked at
    const char* menu;                         // the main window's item where the way starts
    std::vector<Passo> caminho;               // the windows on the way, in order
    std::function<void(QWidget*)> maior = {}; // into its largest mode (none: as it opens)
    const char* tipoUsuario = "ADMINISTRADOR";
};

inline void clica(QWidget* w, const char* nome) { teste::clica(w, nome); }
// Types into a box of the window and presses Enter there, as the cashier does.
inline void digitaEEnter(QWidget* w, const char* caixa, const char* texto)
{
    auto* c = teste::filho<QLineEdit>(w, caixa);
    c->setFocus();
    QTest::keyClicks(c, texto);
    QTest::keyClick(c, Qt::Key_Return);
}

// A bill to pay in the register's list, for the frames and the dialog that act on one.
inline void umaDuplicata(QWidget* registro)
{
    banco::executa(g::CaminhoBanco,
                   "INSERT INTO Duplicatas (Descricao, Documento, Emissao, Vencimento, Valor, Situacao) "
                   "VALUES ('FORNECEDOR DE BEBIDAS E FRIOS LTDA', '000123', '2026-03-01', '2026-03-20', 1234.56, 'ABERTO')");
    clica(registro, "RemFiltro");
}

// Every window the program opens, with the way to it.
inline std::vector<Janela> todas()
{
    auto incluir = [](QWidget* w) { clica(w, "Incluir"); };
    // The report centre's entry n, chosen by Enter.
    auto central = [](int n) {
        return [n](QWidget* w) {
            auto* lista = teste::filho<QListWidget>(w, "List1");
            lista->setCurrentRow(n);
            QTest::keyClick(lista, Qt::Key_Return);
        };
    };
    auto ok = [](QWidget* w) { clica(w, "ok"); };
    auto filtros = [](QWidget* w) { clica(w, "Filtros"); };
    return {
        {"frmCadProd", "mnuCadProd", {}, incluir},
        {"frmSenhaTemp", "mnuCadProd", {}, {}, "OPERADOR"},
        {"frmConsultaDescr", "mnuCadProd", {{"frmCadProd", [](QWidget* w) { clica(w, "Localizar"); }}}},
        {"frmListaProd", "mnuCadProd", {{"frmCadProd", [](QWidget* w) { clica(w, "RelatorioProd"); }}}},
        {"frmOpCaixa", "mnuOpCaixa", {}, incluir},
        {"frmCadSenhas", "mnuCadSenha", {}, incluir},
        {"frmCadClientes", "mnuCadCli", {}, incluir},
        {"frmConsultaCli", "mnuCadCli", {{"frmCadClientes", [](QWidget* w) { clica(w, "Localizar"); }}}},
        {"frmCadFornecedor", "mnuCadFor", {}, incluir},
        {"frmUsuario", "mnuCadLoja", {}, [](QWidget* w) { clica(w, "editar"); }},
        {"frmConfigura", "mnuConfig", {}, [](QWidget* w) {
             // The scale's tab with its settings open, and the drawer's options.
             teste::filho<QComboBox>(w, "GavDin")->setCurrentText("SIM");
             auto* balanca = teste::filho<QCheckBox>(w, "UtilBal");
             teste::filho<QTabWidget>(w, "SSTab1")->setCurrentIndex(1);
             if (!balanca->isChecked()) teste::clicaMarca(balanca);
         }},
        {"frmTemas", "mnuTemas"},
        {"frmMovCaixa", "mnuMovCaixa", {}, [](QWidget* w) {
             // A manual entry and the totals panel, both shown at once.
             for (const char* b : {"Incluir", "Fechar"}) clica(w, b);
         }},
        {"frmTotCaixa", "mnuMovCaixa", {{"frmMovCaixa", [](QWidget* w) {
                                             clica(w, "Fechar");
                                             clica(w, "TotOk");
                                         }}}},
        {"frmMovProd", "mnuMovProd", {}, [](QWidget* w) { clica(w, "Relatorio"); }},
        {"frmRelatVendas", "mnuMovProd", {{"frmMovProd", [](QWidget* w) {
                                               clica(w, "Relatorio");
                                               clica(w, "RelOk");
                                           }}}},
        {"frmEntrada", "mnuLancEstoque", {}, [](QWidget* w) { digitaEEnter(w, "txtPesquisa", "1"); }},
        {"frmImpFiscal", "mnuFiscal"},
        {"frmCompactador", "mnuBackup"},
        {"frmLimpeza", "mnuLimpeza"},
        {"frmVendas", "mnuvendas"},
        {"frmAdaPreco", "mnuvendas", {{"frmVendas", [](QWidget* w) { digitaEEnter(w, "txtPesquisa", "2"); }}}},
        {"frmReimprimir", "mnuvendas", {{"frmVendas", [](QWidget* w) {
                                              // A sale to reprint: an empty journal opens no window.
                                              (void)banco::executa(g::CaminhoBanco,
                                                                   "INSERT INTO MovCaixa (NumVenda, Data, tipo, Valor) VALUES"
                                                                   " (1, '2026-03-05', 'Venda A Vista Dinheiro', 5)");
                                              QApplication::setActiveWindow(w);
                                              QWidget* foco = QApplication::focusWidget();
                                              QTest::keyClick(foco ? foco : w, Qt::Key_R, Qt::ControlModifier);
                                          }}}},
        {"frmSobre", "mnuSobre"},
        {"frmCenterRel", "mnuCentralRelat"},
        {"frmRelatApagar", "mnuCentralRelat", {{"frmCenterRel", central(0)}}},
        {"frmListaDupli", "mnuCentralRelat", {{"frmCenterRel", central(0)}, {"frmRelatApagar", ok}}, filtros},
        {"frmRelatReceber", "mnuCentralRelat", {{"frmCenterRel", central(1)}}},
        {"frmListDivCli", "mnuCentralRelat", {{"frmCenterRel", central(1)}, {"frmRelatReceber", ok}}, filtros},
        {"frmRelartValidade", "mnuCentralRelat", {{"frmCenterRel", central(4)}}},
        {"frmListaProdVenc", "mnuCentralRelat", {{"frmCenterRel", central(4)}, {"frmRelartValidade", ok}}, filtros},
        {"frmFiltraConta", "mnuCadCli", {{"frmCadClientes", [](QWidget* w) { clica(w, "Divida"); }}}},
        {"frmDuplicatas", "mnuContPag", {}, [](QWidget* w) {
             umaDuplicata(w);
             for (const char* b : {"Incluir", "ExcluirData", "EfetPag"}) clica(w, b);
         }},
        {"frmDuplicatasAlterar", "mnuContPag", {{"frmDuplicatas", [](QWidget* w) {
                                                     umaDuplicata(w);
                                                     w->findChild<QAction*>("mnuAlterar")->trigger();
                                                 }}}},
        {"frmControleMesas", "mnuMesas"},
        {"frmConsultaMesas", "mnuMesas", {{"frmControleMesas", [](QWidget* w) { clica(w, "Consultar"); }}}},
    };
}

struct Janelas : ::testing::Test {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;
    shell::MdiPrincipal* principal = nullptr;

    void SetUp() override
    {
        g::UsuarioLogado = "CHEFE";
        g::OperadorCaixa = "01 OPERADOR.: CAIXA UM";
        teste::insere(inst, teste::Produto{"1", "ARROZ", 5.0});
        teste::insere(inst, teste::Produto{"2", "PAO FRANCES", 0.0});   // its price is asked at the sale
        // A restaurant's installation: the tables entry shown.
        QSettings(instalacao::arquivoConfiguracoes(), QSettings::IniFormat).setValue("MostrarMesas", "1");
        catalogo::registra();
        caixa::registra();
        vendas::registra();
        contas::registra();
        relatorios::registra();
        principal = shell::MdiPrincipal::carrega();
        principal->showMaximized();
        principal->atualizaDisponiveis();
        QApplication::setActiveWindow(principal);
    }
    void TearDown() override
    {
        shell::MdiPrincipal::descarrega();
        for (const char* j : {"frmCadProd", "frmCadClientes", "frmCadFornecedor", "frmEntrada", "frmMovProd",
                              "frmMovCaixa", "frmMovCaixa.fechar", "frmLimpeza", "frmFiltraConta", "frmCenterRel",
                              "frmRelatApagar", "frmRelatReceber", "frmRelartValidade"})
            shell::registraAbridor(j, nullptr);
        shell::abreVendas = nullptr;
    }

    // Opens the window by its way, runs olha on it and closes everything again. The windows
    // may speak on their way (a printer missing, say): their boxes are answered by default.
    void abre(const Janela& j, const std::function<void(QWidget*)>& olha)
    {
        g::TipoUsuario = j.tipoUsuario;
        teste::Mensagens msgs;
        msgs.tolerarInesperadas();
        teste::Modais modais;
        mensagens = &msgs;
        modaisEmUso = &modais;
        struct Solta {
            Janelas* f;
            ~Solta() { f->mensagens = nullptr; f->modaisEmUso = nullptr; }
        } solta{this};
        for (const Passo& p : j.caminho)
            modais.quando(p.janela, [p](QWidget* w) {
                p.abreAProxima(w);
                w->hide();
            });
        modais.quando(j.nome, [&](QWidget* w) {
            if (j.maior) j.maior(w);
            QApplication::processEvents();
            olha(w);
            w->hide();
        });
        ASSERT_TRUE(teste::escolheMenu(principal, j.menu)) << j.nome;
        EXPECT_TRUE(modais.abertas().contains(j.nome)) << j.nome << " não abriu: "
                                                       << modais.abertas().join(", ").toStdString();
    }
    // While abre runs: the boxes shown so far, and the modal windows (olha may answer more).
    teste::Mensagens* mensagens = nullptr;
    teste::Modais* modaisEmUso = nullptr;
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

} // namespace apoio_janelas
