// A fiscal model saved in the settings window: the fiscal window uses it at once, without
// the settings being loaded again.
#include "apoio_abertura_fiscal.h"
#include "shell/apoio_config.h"
#include "support/Diario.h"

#include "data/Globais.h"
#include "shell/Configuracao.h"
#include "shell/FrmConfigura.h"
#include "platform/Mensagens.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ModeloGravado, LeituraXVaiParaOModeloRecemGravado)
{
    // The journal line is compared by its beginning, return value included, so the call must also
    // have succeeded with 1.
    const struct { const char* texto; const char* biblioteca; const char* chamada; } casos[] = {
        {"BEMATECH - TODAS", "BemaFi32", "Bematech_FI_LeituraX() = 1"},
        {"ELGIN FIT 1E", "Elgin", "Elgin_LeituraX() = 1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        ASSERT_TRUE(diario::emuladorExiste(c.biblioteca));
        teste::Instalacao inst;
        teste::Mensagens caixas;
        teste::SemEncerrar semEncerrar;
        diario::usaEmuladores();
        diario::limpaTudo();
        // The database starts with no fiscal model, so a model found later can only come from the
        // window's own save.
        inst.sql(inst.bancoLocal(), "UPDATE ParamLocal SET NomeFiscal = ?, Fiscal = ?",
                 {QString::fromUtf8("NÃO"), QString::fromUtf8("NÃO")});
        // Drops settings already in memory, so the window starts from the row just written.
        configura::descarrega();
        g::TipoUsuario = "ADMINISTRADOR";
        configura_teste::naJanela([&](FrmConfigura* j) {
            auto* modelo = teste::filho<QComboBox>(j, "cmbFiscal");
            const int i = modelo->findText(QString::fromUtf8(c.texto));
            // A failed ASSERT here leaves only the lambda; the journal check further down still
            // runs and fails too.
            ASSERT_GE(i, 0);
            modelo->setFocus();
            modelo->setCurrentIndex(i);
            QTest::mouseClick(teste::filho<QPushButton>(j, "Incluir"), Qt::LeftButton);
        });
        Abertura a(0);
        // No box was announced, so each one shown counts as a failure and its text is reported.
        for (const msg::Caixa& m : caixas.mostradas()) ADD_FAILURE() << m.texto.toStdString();
        const QStringList j = diario::le(c.biblioteca);
        EXPECT_TRUE(std::any_of(j.begin(), j.end(), [&](const QString& l) { return l.startsWith(c.chamada); }))
            << j.join(" | ").toStdString();
        // Unloaded again so that this model does not reach the next case or test.
        configura::descarrega();
    }
}

} // namespace
