// Emulated mp2032.dll (receipt printer with cash drawer): prepare a port, read the status,
// send bytes. Every call goes to the journal; the roteiro can script other answers.
#include "Emulador.h"

#include <cstdint>
#include <string>

namespace {
const char* const Lib = "mp2032";
bool preparada_ = false;
std::string raiz_;

// The prepared port belongs to one installation: another TALVO_ROOT starts with none.
bool& preparada()
{
    const std::string r = emu::pastaDiarios();
    if (r != raiz_) {
        raiz_ = r;
        preparada_ = false;
    }
    return preparada_;
}
} // namespace

extern "C" {

// 1 = the port ("LPT1", "COM1", …) is prepared for the following commands; 0 = it is not.
int16_t IniciaPorta(char* porta)
{
    const std::string p = porta ? porta : "";
    const bool conhecida = p.size() == 4 && (p.compare(0, 3, "LPT") == 0 || p.compare(0, 3, "COM") == 0) &&
                           p[3] >= '1' && p[3] <= '9';
    const long r = emu::resposta(Lib, "IniciaPorta", conhecida ? 1 : 0);
    preparada() = (r == 1);
    emu::registra(Lib, "IniciaPorta", {emu::texto(porta)}, r);
    return int16_t(r);
}

// 24 = printer on line with paper; 0 = no printer on the port.
int16_t Le_Status()
{
    const long r = emu::resposta(Lib, "Le_Status", preparada() ? 24 : 0);
    emu::registra(Lib, "Le_Status", {}, r);
    return int16_t(r);
}

// 1 = the bytes were sent; 0 = not sent (no prepared port, or no bytes).
int16_t ComandoTX(char* bytes, int16_t tamanho)
{
    const long r = emu::resposta(Lib, "ComandoTX", (preparada() && bytes && tamanho > 0) ? 1 : 0);
    emu::registra(Lib, "ComandoTX",
                  {emu::bytes(reinterpret_cast<const unsigned char*>(bytes), tamanho), emu::inteiro(tamanho)}, r);
    return int16_t(r);
}

} // extern "C"
