#pragma once
// teste::Restaura plus the shop windows' own: the sales output factory, the cash totals
// window's destination and the sales search box's text. Only programs that link the sales and
// cash libraries use it.
#include "Restaura.h"
#include <memory>

namespace teste {

class RestauraLoja : public Restaura {
public:
    RestauraLoja();
    ~RestauraLoja();

private:
    struct Guardado;
    std::unique_ptr<Guardado> guardado_;
};

} // namespace teste
