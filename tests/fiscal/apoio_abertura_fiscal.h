#pragma once
// Opens the fiscal operations window as the main window does and drives it with keys.
#include "support/Harness.h"
#include "fiscal/FrmImpFiscal.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

// Down 'linha' times, then 'tecla'. A window the operation opens of its own ('outraJanela') is
// closed as it shows; the fiscal window must have closed by itself afterwards.
struct Abertura {
    teste::Modais modais;
    explicit Abertura(int linha, int tecla = Qt::Key_Return, const char* outraJanela = nullptr)
    {
        modais.quando("frmImpFiscal", [linha, tecla](QWidget* w) {
            auto* lista = teste::filho<QListWidget>(w, "ListPar");
            for (int i = 0; i < linha; ++i) QTest::keyClick(lista, Qt::Key_Down);
            QTest::keyClick(lista, Qt::Key(tecla));
            if (w->isVisible()) {
                ADD_FAILURE() << "a janela ficou aberta";
                w->close();
            }
        });
        if (outraJanela) modais.quando(outraJanela, [](QWidget* w) { w->close(); });
        FrmImpFiscal::mostra();
    }
};
