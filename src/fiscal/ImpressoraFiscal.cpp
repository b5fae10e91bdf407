#include "ImpressoraFiscal.h"

#include "ClsDaruma.h"
#include "ClsDarumaFS700.h"
#include "ClsDataRegis.h"
#include "ClsElginFit1E.h"
#include "ClsImpressao.h"
#include "ClsSweda.h"

#include "platform/Relogio.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

namespace {
int sequencias = 0;
}

bool fiscalOcupada() { return sequencias > 0; }

SequenciaFiscal::SequenciaFiscal() { ++sequencias; }
SequenciaFiscal::~SequenciaFiscal() { --sequencias; }

void ImpressoraFiscal::Espere(int QtdSegundos)
{
    SequenciaFiscal ocupada;
    if (inicioEspera_.isNull()) inicioEspera_ = relogio::horaAtual();
    // Whole seconds of the day; past midnight the start moves back a day.
    int inicio = QTime(0, 0).secsTo(inicioEspera_);
    // A nested wait on this object shares the start time and ends this one when it clears it.
    while (!inicioEspera_.isNull()) {
        const int passados = QTime(0, 0).secsTo(relogio::horaAtual()) - inicio;
        if (passados >= QtdSegundos) break;
        // Window events go on (repaints, timers), but no key or click may start something new.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
        if (passados < 0) inicio -= 86400;
    }
    inicioEspera_ = QTime();
}

std::unique_ptr<ImpressoraFiscal> criaImpressoraFiscal(const QString& modeloFiscal)
{
    if (modeloFiscal == "SWEDA") return std::make_unique<ClsSwedaIFS7000_03>();
    if (modeloFiscal == "Sweda7000I") return std::make_unique<ClsSweda7000I_10>();
    if (modeloFiscal == "Daruma") return std::make_unique<ClsDaruma>();
    if (modeloFiscal == "DarumaFS700") return std::make_unique<ClsDarumaFS700>();
    if (modeloFiscal == "BEMATECH") return std::make_unique<ClsImpressao>();
    if (modeloFiscal == "ELGINFIT1E") return std::make_unique<ClsElginFit1E>();
    if (modeloFiscal == "DataRegisQuick") return std::make_unique<ClsDataRegis>();
    return nullptr;
}
