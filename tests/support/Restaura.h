#pragma once
// The program-wide state tests change, put back when a test ends: make one the last member of
// the fixture, so it goes first, as a TearDown would, before the members a hook may point at.
// Values go back to what they were when it was made, hooks back to none:
//   the clock (relogio), the keyboard locks' source (travas), the failed-check hook (interacao),
//   the installation root (caminhos), the lock wait and the background-load threshold, the
//   disk's answer to each change (support/disco), and every shared cursor released. Programs that link the shop's windows use teste::RestauraLoja
//   (RestauraLoja.h), which adds theirs.
// The hooks with an RAII object of their own (teste::Mensagens, Modais, SemEncerrar, Relogio,
// ProgramasGravados) keep it.
namespace teste {

class Restaura {
public:
    Restaura();
    ~Restaura();
    Restaura(const Restaura&) = delete;
    Restaura& operator=(const Restaura&) = delete;

private:
    int esperaBloqueio_;
    int limiarCarga_;
};

} // namespace teste
