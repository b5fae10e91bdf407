/*
 * Gives a client test its starting state and reads back the rows it leaves. SetUp sets the login
 * globals and clears the sale's client before each test. Clients and purchases then go into the
 * main database by SQL, and linhas reads CadClientes back as text, so a test compares the stored
 * rows rather than what the window displays.
 */
#pragma once
// The client register's tests: an installation, an administrator logged in, clients by SQL.
#include "apoio_cadastros.h"
#include "support/Dados.h"
#include "support/Restaura.h"
#include "shop/CursorClientes.h"
#include "catalogue/FrmCadClientes.h"
#include "data/Globais.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace apoio {

// The photo timer has ticked: the box shows what it will show.
inline void fotoAssentada(QWidget* w)
{
    auto* t = w->findChild<QTimer*>("Timer1");
    // A failed ASSERT returns from this helper alone, so the calling test carries on after it.
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(teste::aguarda([t] { return !t->isActive(); }));
}
inline bool fotoVisivel(QWidget* w) { return teste::filho<QLabel>(w, "Image2")->isVisible(); }

struct Clientes : ::testing::Test {
    teste::Instalacao inst;
    teste::SemEncerrar semEncerrar;
    void SetUp() override
    {
        g::UsuarioLogado = "CHEFE";
        g::TipoUsuario = "ADMINISTRADOR";
        g::ClienteVenda = 0;
    }
    void insere(const QString& cod, const QString& nome, const QString& tel = QString(), const QVariant& foto = {})
    {
        inst.sql(inst.bancoPrincipal(), "INSERT INTO CadClientes (Codigo, Nome, Telefone, Foto) VALUES (?, ?, ?, ?)",
                 {cod, nome, tel, foto});
    }
    void compra(int numero, const QString& codCli)
    {
        inst.sql(inst.bancoPrincipal(), "INSERT INTO MovCaixa (NumVenda, tipo, Valor, CodCli) VALUES (?, 'Venda A Vista Dinheiro', 10, ?)",
                 {numero, codCli});
    }
    QStringList linhas(const QString& colunas = "Codigo, Nome, Telefone")
    {
        // Names must be parted by exactly a comma and a space: "Codigo, Nome" becomes
        // IFNULL(Codigo, ''), IFNULL(Nome, ''), so a NULL column reads as empty text.
        QStringList c = colunas.split(", ");
        for (QString& x : c) x = "IFNULL(" + x + ", '')";
        return teste::linhasTexto(inst.bancoPrincipal(), "SELECT " + c.join(", ") + " FROM CadClientes ORDER BY Codigo");
    }
    teste::Restaura restaura;   // last: put back first, as a TearDown
};

} // namespace apoio
