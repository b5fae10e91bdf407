#pragma once
// What the settings, backup and skin tests share: the database rows the windows stored
// (support/Dados.h), the settings window opened from its menu.
#include "support/Dados.h"
#include "support/Harness.h"
#include "shell/FrmConfigura.h"
#include "shell/Janelas.h"

#include <QComboBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace configura_teste {
// Opens the settings window through the menu's opener and hands it to 'f'; "Sair" closes it
// afterwards when 'f' left it open.
inline void naJanela(const std::function<void(FrmConfigura*)>& f)
{
    teste::Modais modais;
    bool aberta = false;
    modais.quando("frmConfigura", [&](QWidget* w) {
        aberta = true;
        auto* j = qobject_cast<FrmConfigura*>(w);
        ASSERT_NE(j, nullptr);
        f(j);
        if (j->isVisible()) QTest::mouseClick(teste::filho<QPushButton>(j, "sair"), Qt::LeftButton);
    });
    shell::abreConfigura();
    EXPECT_TRUE(aberta);
}

// In the settings window: the fiscal printer model chosen by its text in cmbFiscal, then stored.
inline void gravaModeloFiscal(const QString& texto)
{
    naJanela([&](FrmConfigura* j) {
        auto* modelo = teste::filho<QComboBox>(j, "cmbFiscal");
        const int i = modelo->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        modelo->setFocus();
        modelo->setCurrentIndex(i);
        QTest::mouseClick(teste::filho<QPushButton>(j, "Incluir"), Qt::LeftButton);
    });
}
} // namespace configura_teste
