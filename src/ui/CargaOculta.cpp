#include "CargaOculta.h"

namespace ui {

CargaOculta::CargaOculta(std::vector<Acessor> cursores, std::function<void()> carga)
    : cursores_(std::move(cursores)), carga_(std::move(carga))
{
}

bool CargaOculta::carregada() const
{
    if (!carregada_) return false;
    for (Acessor a : cursores_)
        if (!a().emUso()) return false;
    return true;
}

void CargaOculta::executa()
{
    // Loaded before it runs: the load may unload it again (an upgrade does).
    carregada_ = true;
    emCarga_ = true;
    try {
        carga_();
    } catch (...) {
        // A load that ends the program leaves the window unloaded.
        carregada_ = false;
        emCarga_ = false;
        throw;
    }
    emCarga_ = false;
}

void CargaOculta::carrega()
{
    if (carregada()) return;
    // Cursors left from an earlier load may hold what it read (old columns): start afresh.
    for (Acessor a : cursores_) a().libera();
    preparando_ = true;
    for (Acessor a : cursores_) (void)a().cursor();
    preparando_ = false;
    executa();
}

void CargaOculta::recarrega()
{
    preparando_ = true;
    for (Acessor a : cursores_) (void)a().cursor();
    preparando_ = false;
    executa();
}

void CargaOculta::primeiroUso()
{
    // A cursor set up outside the load was not in use: the window lost it and loads again.
    if (preparando_) return;
    preparando_ = true;
    for (Acessor a : cursores_) (void)a().cursor();
    preparando_ = false;
    executa();
}

QDialog* CargaOculta::janela(const std::function<QDialog*()>& cria)
{
    if (!janela_) janela_ = cria();
    return janela_;
}

void CargaOculta::descarrega()
{
    carregada_ = false;
    if (janela_) {
        janela_->hide();
        janela_->deleteLater();
        janela_ = nullptr;
    }
    if (!preparando_ && !emCarga_)
        for (Acessor a : cursores_) a().libera();
}

}
