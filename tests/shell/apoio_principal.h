#pragma once
// What the login, main-window and access tests share: users with known passwords, the
// supervisor's answer, and a clean main window per test.
#include "support/Harness.h"
#include "data/Criptografia.h"
#include "data/Globais.h"
#include "data/Instalacao.h"
#include "platform/Relogio.h"
#include "platform/TextoBR.h"
#include "shell/MdiPrincipal.h"
#include "shell/Acesso.h"
#include "shell/Aparencia.h"
#include "shell/Janelas.h"
#include "shell/Sessao.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace apoio {

inline void insereUsuario(const teste::Instalacao& inst, const QString& nome, const QString& senha, const QString& tipo)
{
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadSenhas (usuario, Senha, tipo) VALUES (?, ?, ?)",
             {nome, Criptografa(1, senha.toUpper()), Criptografa(1, tipo)});
}

// The last automatic backup: today (no backup at login) or another day.
inline void dataBackup(const teste::Instalacao& inst, const QDate& d)
{
    inst.sql(inst.bancoPrincipal(), "UPDATE Usuario SET Data = ?", {d.isValid() ? QVariant(br::dataIso(d)) : QVariant()});
}

// The supervisor dialog answered with a password (a null text: Cancelar).
inline std::function<void(QWidget*)> supervisor(const QString& senha)
{
    return [senha](QWidget* d) {
        if (senha.isNull()) {
            QTest::mouseClick(teste::filho<QPushButton>(d, "cancelar"), Qt::LeftButton);
            return;
        }
        QTest::keyClicks(teste::filho<QLineEdit>(d, "txtSenha"), senha);
        QTest::mouseClick(teste::filho<QPushButton>(d, "ok"), Qt::LeftButton);
    };
}

inline std::function<void(QWidget*)> fecha()
{
    return [](QWidget* w) { w->close(); };
}

// Installation texts of the contact labels.
inline void contatos(const QString& email, const QString& site)
{
    QSettings s(instalacao::arquivoConfiguracoes(), QSettings::IniFormat);
    s.setValue("ContatoEmail", email);
    s.setValue("ContatoSite", site);
}

inline const char* const JanelasExternas[] = {
    "frmCadProd", "frmCadClientes", "frmCadFornecedor", "frmEntrada", "frmMovProd",
    "frmMovCaixa", "frmLimpeza", "frmDuplicatas", "frmCenterRel",
};

// Back to a run where no later subsystem has registered its windows.
inline void semJanelasExternas()
{
    for (const char* j : JanelasExternas) shell::registraAbridor(j, nullptr);
    shell::abreVendas = nullptr;
    shell::abreMesas = nullptr;
}

// Closes every top-level window a test left behind.
inline void fechaJanelas()
{
    shell::MdiPrincipal::descarrega();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "frmLogin") delete w;
    }
}

} // namespace apoio
