#include "Emulador.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace emu {
namespace {

std::mutex trava;

// Windows-1252 0x80..0x9F as Unicode code points; 0 = undefined (kept as the C1 control).
const unsigned short altos[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

unsigned codigoUnicode(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) {
        unsigned u = altos[c - 0x80];
        return u ? u : c;
    }
    return c;
}

void acrescentaUtf8(std::string& s, unsigned u) {
    if (u < 0x80) {
        s += char(u);
    } else if (u < 0x800) {
        s += char(0xC0 | (u >> 6));
        s += char(0x80 | (u & 0x3F));
    } else {
        s += char(0xE0 | (u >> 12));
        s += char(0x80 | ((u >> 6) & 0x3F));
        s += char(0x80 | (u & 0x3F));
    }
}

// One 8-bit byte as journal text: printable bytes as UTF-8, control bytes as <n>.
void acrescentaByte(std::string& s, unsigned char c) {
    if (c < 0x20 || c == 0x7F) {
        s += '<' + std::to_string(int(c)) + '>';
        return;
    }
    acrescentaUtf8(s, codigoUnicode(c));
}

int paraCp1252(unsigned u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return int(u);
    for (int i = 0; i < 32; ++i)
        if (altos[i] == u) return 0x80 + i;
    if (u >= 0x80 && u <= 0x9F) return int(u); // the undefined codes round-trip
    return '?';
}

// The journals hold every receipt printed, client names included: owner-only, as the rest of
// the installation, or shared with the group when the installer gave the folder to one
// (02770). Missing folders are made 0700; an older folder open to others is closed.
// Answers the mode of the files in it.
mode_t preparaPasta(const std::string& p) {
    std::string parcial;
    for (size_t i = 0; i < p.size(); ++i) {
        parcial += p[i];
        if ((p[i] == '/' && i > 0) || i + 1 == p.size())
            if (::mkdir(parcial.c_str(), 0700) == 0) ::chmod(parcial.c_str(), 0700);   // whatever the umask
    }
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return 0600;
    if ((st.st_mode & 02070) == 02070) return 0660;   // the group's, as the installer made it
    if ((st.st_mode & 0077) != 0) ::chmod(p.c_str(), 0700);
    return 0600;
}

struct Arquivo {
    std::string caminho;
    mode_t modo;
};

Arquivo arquivo(const char* biblioteca, const char* extensao) {
    const std::string pasta = pastaDiarios();
    const mode_t modo = preparaPasta(pasta);
    return {pasta + "/" + biblioteca + extensao, modo};
}

// Writes the text to the file (appended, or replacing it) with the folder's mode, also on a
// file an older version left open to others.
void grava(const Arquivo& a, const std::string& texto, bool acrescenta) {
    const int fd = ::open(a.caminho.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (acrescenta ? O_APPEND : O_TRUNC), a.modo);
    if (fd < 0) return;
    (void)::fchmod(fd, a.modo);
    for (size_t feito = 0; feito < texto.size();) {
        const ssize_t n = ::write(fd, texto.data() + feito, texto.size() - feito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        feito += size_t(n);
    }
    ::close(fd);
}

// Takes the first roteiro line for this function out of the file; false when none.
bool consome(const char* biblioteca, const char* funcao, std::string& valor) {
    std::lock_guard<std::mutex> l(trava);
    const Arquivo roteiro = arquivo(biblioteca, ".roteiro");
    std::ifstream in(roteiro.caminho, std::ios::binary);
    if (!in) return false;
    std::vector<std::string> linhas;
    std::string linha;
    while (std::getline(in, linha)) {
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        linhas.push_back(linha);
    }
    in.close();
    const std::string prefixo = std::string(funcao) + "=";
    for (size_t i = 0; i < linhas.size(); ++i) {
        if (linhas[i].compare(0, prefixo.size(), prefixo) == 0) {
            valor = linhas[i].substr(prefixo.size());
            linhas.erase(linhas.begin() + long(i));
            std::string resto;
            for (const auto& x : linhas) resto += x + '\n';
            grava(roteiro, resto, false);
            return true;
        }
    }
    return false;
}

} // namespace

std::string pastaDiarios() {
    const char* raiz = std::getenv("TALVO_ROOT");
    if (raiz && *raiz) return std::string(raiz) + "/diarios";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/talvo-plus/diarios";
}

std::string texto(const char* s) {
    if (!s) return "nulo";
    std::string r = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) acrescentaByte(r, *p);
    r += '"';
    return r;
}

std::string bytes(const unsigned char* b, int n) {
    std::string r;
    for (int i = 0; b && i < n; ++i) r += '<' + std::to_string(int(b[i])) + '>';
    return r;
}

std::string inteiro(long v) { return std::to_string(v); }

void registra(const char* biblioteca, const std::string& funcao, const std::vector<std::string>& args, long resposta) {
    std::ostringstream linha;
    linha << funcao << '(';
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) linha << ", ";
        linha << args[i];
    }
    linha << ") = " << resposta << '\n';
    std::lock_guard<std::mutex> l(trava);
    grava(arquivo(biblioteca, ".txt"), linha.str(), true);
}

std::vector<std::string> textos(std::initializer_list<const char*> buffers)
{
    std::vector<std::string> r;
    for (const char* b : buffers) r.push_back(texto(b));
    return r;
}

long responde(const char* biblioteca, const char* funcao, const std::vector<std::string>& args, long padrao) {
    const long r = resposta(biblioteca, funcao, padrao);
    registra(biblioteca, funcao, args, r);
    return r;
}

long resposta(const char* biblioteca, const char* funcao, long padrao) {
    std::string v;
    if (!consome(biblioteca, funcao, v)) return padrao;
    char* fim = nullptr;
    long r = std::strtol(v.c_str(), &fim, 0);
    return (fim && fim != v.c_str()) ? r : padrao;
}

std::string respostaTexto(const char* biblioteca, const char* funcao, const std::string& padrao) {
    std::string v;
    return consome(biblioteca, funcao, v) ? v : padrao;
}

void escreve(char* destino, int tamanho, const std::string& utf8) {
    if (!destino || tamanho <= 0) return;
    int n = 0;
    for (size_t i = 0; i < utf8.size() && n < tamanho - 1;) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        unsigned u = c;
        size_t len = 1;
        if (c >= 0xF0 && i + 3 < utf8.size()) {
            u = ((c & 0x07u) << 18) | ((utf8[i + 1] & 0x3Fu) << 12) | ((utf8[i + 2] & 0x3Fu) << 6) | (utf8[i + 3] & 0x3Fu);
            len = 4;
        } else if (c >= 0xE0 && i + 2 < utf8.size()) {
            u = ((c & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3Fu);
            len = 3;
        } else if (c >= 0xC0 && i + 1 < utf8.size()) {
            u = ((c & 0x1Fu) << 6) | (utf8[i + 1] & 0x3Fu);
            len = 2;
        }
        destino[n++] = char(paraCp1252(u));
        i += len;
    }
    destino[n] = 0;
}

} // namespace emu
