#pragma once
// A window loaded hidden by the first user of one of its shared cursors (the settings window,
// the skin chooser): its load runs over the cursors once, it is shown on request and unloads
// with its cursors released. One holder per such window, a function-local static of its owner.
#include "data/CursoresCompartilhados.h"
#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

namespace ui {

class CargaOculta {
public:
    using Acessor = compartilhados::Compartilhado& (*)();
    // cursores: the window's shared cursors; carga: its load procedure over them.
    CargaOculta(std::vector<Acessor> cursores, std::function<void()> carga);

    // Loaded: the load ran and every cursor is still in use (one released alone, as by
    // liberaTodos, is the window unloaded).
    bool carregada() const;
    // Loads hidden unless loaded: cursors set up afresh (their first-use load held back), then the load.
    void carrega();
    // Runs the load again over the cursors in use (a window that reloads on every showing).
    void recarrega();
    // For a cursor's set-up: its first use loads the window hidden, unless the load itself is
    // setting the cursors up (a cursor in use is never set up again, so a loaded window is not).
    void primeiroUso();
    bool emCarga() const { return emCarga_; }

    // The window shown, created on its first showing (shell decides its parent).
    QDialog* janela(const std::function<QDialog*()>& cria);
    // Unload: the window goes and the cursors are released (not under the load running over them).
    void descarrega();

private:
    void executa();
    std::vector<Acessor> cursores_;
    std::function<void()> carga_;
    QPointer<QDialog> janela_;
    bool carregada_ = false;
    bool preparando_ = false;   // the cursors are being set up by the load itself
    bool emCarga_ = false;      // the load procedure is running over them
};

}
