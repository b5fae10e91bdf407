/*
 * Checks how edit, check, combo and date boxes are bound to the fields of one record, without a
 * register window around them. Showing a record fills the boxes and gives the state that later
 * changes are measured against. To store, the cursor must first be in Edit or AddNew; the bindings
 * then copy the boxes into the pending record, and Update writes it. A refused box comes back as a
 * failure that names the box, the field and the error.
 */
#include "support/Harness.h"
#include "platform/TextoBR.h"
#include "ui/Ligacoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Every kind of box the windows bind, over one record.
struct Caixas : ::testing::Test {
    void SetUp() override
    {
        teste::garanteAplicacao();
        inst.sql(inst.bancoPrincipal(), "CREATE TABLE Cliente (Nome TEXT, Limite CURRENCY, Nasc DATE, Ativo BIT, "
                                        "Tipo TEXT, Cadastro DATE, Peso REAL)");
        inst.sql(inst.bancoPrincipal(), "INSERT INTO Cliente VALUES ('ANA', 1500.5, '1990-05-17', 1, 'Atacado', "
                                        "'2024-01-02', 2.5)");
        c.DatabaseName = inst.caminhoWindowsPrincipal();
        c.RecordSource = "Cliente";
        ASSERT_TRUE(c.Refresh());
        nome = new QLineEdit(&janela);
        limite = new QLineEdit(&janela);
        nasc = new QLineEdit(&janela);
        // With a mask, text() keeps the slashes even when no digit was typed, so a blank date box
        // never reads as an empty string.
        nasc->setInputMask("99/99/9999");
        ativo = new QCheckBox(&janela);
        tipo = new QComboBox(&janela);
        // The record holds the second item, so showing it has to move the combo off its initial
        // "Varejo".
        tipo->addItems({"Varejo", "Atacado"});
        cadastro = new QDateEdit(&janela);
        peso = new QLineEdit(&janela);
        peso->setReadOnly(true);
        l.liga(nome, "Nome");
        l.liga(limite, "Limite", ui::Formato::Moeda);
        l.liga(nasc, "Nasc", ui::Formato::Data);
        l.liga(ativo, "Ativo");
        l.liga(tipo, "Tipo");
        l.liga(cadastro, "Cadastro");
        l.liga(peso, "Peso", ui::Formato::Numero);
    }
    teste::Instalacao inst;
    Cursor c;
    QWidget janela;
    ui::Ligacoes l;
    // Children of janela, which deletes them; the fixture only points at them.
    QLineEdit *nome, *limite, *nasc, *peso;
    QCheckBox* ativo;
    QComboBox* tipo;
    QDateEdit* cadastro;
};

TEST_F(Caixas, MostramORegistroEGravamOQueMudou)
{
    l.mostra(c);
    EXPECT_EQ(nome->text(), "ANA");
    EXPECT_EQ(limite->text(), "1500,50");
    EXPECT_EQ(nasc->text(), "17/05/1990");
    EXPECT_TRUE(ativo->isChecked());
    EXPECT_EQ(tipo->currentText(), "Atacado");
    EXPECT_EQ(cadastro->date(), QDate(2024, 1, 2));
    EXPECT_EQ(peso->text(), "2,5");
    EXPECT_FALSE(l.alterada(nome));

    // The box shows 1500,50 without a thousands point, but typing one is accepted: 1.999,99 is
    // stored as 1999.99.
    limite->setText("1.999,99");
    ativo->setChecked(false);
    cadastro->setDate(QDate(2024, 3, 4));
    peso->setText("9");   // read-only: never stored
    EXPECT_TRUE(l.alterada(limite));
    ASSERT_TRUE(c.Edit());
    // Another workstation renames meanwhile: the untouched name box leaves it.
    inst.sql(inst.bancoPrincipal(), "UPDATE Cliente SET Nome = 'ANA MARIA'");
    const ui::FalhaGravacao f = l.grava(c);
    // The failure object converts to true when a box was refused, so false here means that the
    // boxes were taken.
    EXPECT_FALSE(f);
    ASSERT_TRUE(c.Update());
    // Reads the table again, so the checks below see the stored values, the other workstation's
    // name among them.
    ASSERT_TRUE(c.Refresh());
    EXPECT_EQ(c.campo("Nome").toString(), "ANA MARIA");
    EXPECT_EQ(br::moedaDe(c.campo("Limite")), Currency::fromDouble(1999.99));
    EXPECT_FALSE(c.campo("Ativo").toBool());
    EXPECT_EQ(c.campo("Cadastro").toDate(), QDate(2024, 3, 4));
    EXPECT_EQ(c.campo("Peso").toDouble(), 2.5);
}

TEST_F(Caixas, PrimeiraCaixaRecusadaDizCaixaCampoEErro)
{
    // A pointer to member lets the table name a box of the fixture, which is looked up through
    // this in each round.
    struct Caso { QLineEdit* Caixas::*caixa; const char* texto; const char* campo; };
    const Caso casos[] = {
        {&Caixas::limite, "muito", "Limite"},
        {&Caixas::nasc, "31/02/1990", "Nasc"},
    };
    for (const Caso& k : casos) {
        // Showing the record again wipes the last round's bad text. Otherwise "muito" would still
        // be in the limit box, and the second round would be refused there and not at the date.
        l.mostra(c);
        ASSERT_TRUE(c.Edit());
        // A good change beside the bad one: the failure must name the refused box, not this one.
        nome->setText("OUTRA");
        (this->*k.caixa)->setText(k.texto);
        const ui::FalhaGravacao f = l.grava(c);
        ASSERT_TRUE(f) << k.campo;
        EXPECT_EQ(f.caixa, this->*k.caixa);
        EXPECT_EQ(f.campo, k.campo);
        EXPECT_EQ(f.erro.numero, ErroConversao);
        EXPECT_TRUE(f.erro.descricao.contains(k.campo)) << f.erro.descricao.toStdString();
        // Drops the pending record, the changed name included, so the next round can start its own
        // Edit.
        ASSERT_TRUE(c.CancelUpdate());
    }
}

TEST_F(Caixas, NovoRegistroComCaixasVaziasESemRegistro)
{
    ASSERT_TRUE(c.AddNew());
    l.limpa();
    EXPECT_EQ(nome->text(), "");
    EXPECT_EQ(limite->text(), "");
    nome->setText("BIA");
    // True asks for the boxes of a new record, changed or not, so the blank ones pass through
    // grava as well and must come out as null.
    const ui::FalhaGravacao f = l.grava(c, true);
    EXPECT_FALSE(f) << f.erro.descricao.toStdString();
    ASSERT_TRUE(c.Update());
    EXPECT_EQ(c.campo("Nome").toString(), "BIA");
    EXPECT_TRUE(c.campo("Nasc").isNull()) << "a masked box left blank stores no value";
    EXPECT_TRUE(c.campo("Limite").isNull());
    // A QDateEdit cannot be empty, so its minimum date has to stand for no value.
    EXPECT_TRUE(c.campo("Cadastro").isNull()) << "a date box at its lowest date is no date";
    EXPECT_TRUE(c.campo("Peso").isNull()) << "the read-only box is left out";

    // No current record: every box empty.
    c.RecordSource = "SELECT Nome, Limite FROM Cliente WHERE Nome = 'NINGUEM'";
    ASSERT_TRUE(c.Refresh());
    // This set lacks most of the bound fields as well as a record; both cases must clear the box,
    // as the check box for Ativo shows.
    l.mostra(c);
    EXPECT_EQ(nome->text(), "");
    EXPECT_FALSE(ativo->isChecked());
}

} // namespace
