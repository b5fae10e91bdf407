#pragma once
// The restaurant's table map (frmControleMesas): the 150 tables as buttons coloured by their
// state, reserving and deactivating a table, the consultation of both, a table's bill opened on
// the sales screen, a bill moved to another table and the walk-in sale.
#include "shop/Mesas.h"
#include <QDialog>
#include <QVector>

class QLabel;
class QPushButton;

namespace vendas {

class FrmControleMesas : public QDialog {
public:
    explicit FrmControleMesas(QWidget* pai = nullptr);

    // Repaints every button from the tables' rows, all read in one statement. False when none
    // could be read (the user was told why and the buttons keep what they showed); a table
    // that alone cannot be read is named to the user and its button disabled.
    bool MesaEmUso();

    // The actions, as their buttons run them.
    void reservar_Click();
    void Desativar_Click();
    void Consultar_Click();
    void Trasferir_Click();
    void avulso_Click();
    void LigaTab(int numero);   // the click on table n's button

    // The colours of the map, one style rule of its own (the skins colour every QPushButton).
    static QString folhaDeCores();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pinta(int numero, const mesas::Mesa& m);
    void marcaMesa(mesas::Estado estado);
    void avisaOcupada(mesas::Estado marcando, mesas::Estado atual);

    QVector<mesas::Mesa> mesas_;        // the map's record of each table: what its button shows
    QVector<QPushButton*> botoes_;      // M(1) .. M(150)
};

// The main window's tables entry: the sales screen's search box emptied, the states read, the
// map shown modally.
void abreMesas();

} // namespace vendas
