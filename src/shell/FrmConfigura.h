#pragma once
// Settings window over the workstation row (ParamLocal) and the shared row (Configuracao). Its
// cursors, through which every other window reads them, are data/CursoresConfig.h's; their first
// use loads this window hidden (shell::registra installs that).
#include "data/CursoresConfig.h"
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace configura {

// The fiscal model combo: text shown, key stored in NomeFiscal, flag stored in Fiscal.
struct Modelo {
    QString texto;
    QString chave;
    QString fiscal;
};
const QList<Modelo>& modelos();
int indiceModelo(const QString& chave);     // exact key; -1 when none matches

// What the load leaves in the window's controls that are not bound to the record.
struct Estado {
    bool utilBal = false;
    bool frameConfHabilitado = true;
    bool option1 = true;                    // Option1 (price labels) else Option2
    QString impressora = "TEMP";            // TEMP, Padrao, optLPT1, optCOM1
    int fiscal = -1;                        // index in modelos(), -1 none
    int gavDin = -1;                        // 0 "SIM", 1 "NÃO", -1 not set
    QString tamFonte;
    QString totEspaco;
};

enum class Carga {
    Completa,       // every step ran
    Interrompida,   // a step failed: the window is loaded, the later controls keep their defaults
    Atualizada,     // the records lacked the newer columns: upgraded, the window is not loaded
};

// The load procedure over the two cursors (already pointed by their owners' set-up).
Carga carrega(Cursor& local, Cursor& geral, Estado* estado);

// What Gravar stores, read from the window's controls.
struct Gravacao {
    bool option1 = true;
    QString impressora = "TEMP";
    bool utilBal = false;
    QString textoFiscal;                    // text shown in the fiscal model combo
    QString textoGavDin;
    QString localGaveta;                    // "LPT1", "COM1", "ECF" or empty for none chosen
    QString tamFonte, totEspaco;
    QString porta, velocidade, dataBits, stopBits, logoMarca;
};
// Gravar: false when nothing of the workstation row was stored (a message was shown).
bool grava(Cursor& local, Cursor& geral, const Gravacao& g);

// What the load runs when the records lack the newer columns: the window unloaded, both files
// brought up to date by the schema's upgrade (esquema::atualizaBancos, which the start-up also
// runs), and what could not be done told. Safe to repeat.
void AtualizaEstrutura();

// The window's loaded state (shared by the hidden load and the menu).
bool carregado();
const Estado& estado();
void descarrega();                          // unload: window and cursors released
}

class FrmConfigura : public QDialog {
    Q_OBJECT
public:
    // Fills the controls from the last load and the bound ones from the record.
    explicit FrmConfigura(QWidget* pai = nullptr);

    void Incluir_Click();
    void AcharFoto_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostraEstado(const configura::Estado& e);
    void mostraRegistro();

    // The controls, reached from outside by their names.
    QTabWidget* SSTab1;
    QRadioButton *TEMP, *optLPT1, *optCOM1, *Padrao;
    QComboBox *TamFonte, *TotEspaco, *cmbFiscal, *GavDin;
    QLineEdit* LogoMarca;
    QPushButton* AcharFoto;
    QCheckBox* UtilBal;
    QGroupBox* FrameConf;
    QComboBox *Porta, *Velocidade, *DataBits, *StopBits;
    QRadioButton *Option1, *Option2;
    QGroupBox* FrameGav;
    QRadioButton *LPT1, *optcom, *ECF;
    QPushButton *Incluir, *sair;
};
