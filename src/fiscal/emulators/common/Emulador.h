#pragma once
// Shared by our emulated vendor libraries: the journal every call is written to and the
// scripted answers tests (or a technician) can set. Plain C++, no Qt: the libraries are
// loaded into the program by name like the vendors' own.
//
// Journal:  <root>/diarios/<Biblioteca>.txt, one line per call:
//           "Funcao(arg, arg, ...) = resposta"; texts are quoted, converted from
//           Windows-1252 to UTF-8, control bytes written as <27>.
// Script:   <root>/diarios/<Biblioteca>.roteiro, lines "Funcao=valor" (an integer answer or,
//           for functions that fill a buffer, the text), consumed in order, one per call.
//           <root> is $TALVO_ROOT, else ~/.local/share/talvo-plus.
// Modes:    the journals hold every receipt printed: the folder is made 0700 and the files
//           0600 whatever the umask (tightened when an older version left them open), or 0660
//           in a folder the installer gave its group (02770, --grupo).
#include <initializer_list>
#include <string>
#include <vector>

namespace emu {
std::string pastaDiarios();
std::string texto(const char* s);            // quoted rendering of a zero-terminated 8-bit buffer
std::string bytes(const unsigned char* b, int n); // <27><118><140>
std::string inteiro(long v);
// Each zero-terminated buffer quoted, in order.
std::vector<std::string> textos(std::initializer_list<const char*> buffers);
void registra(const char* biblioteca, const std::string& funcao, const std::vector<std::string>& args, long resposta);
// The usual call: the next scripted answer (padrao when none), recorded with the arguments.
long responde(const char* biblioteca, const char* funcao, const std::vector<std::string>& args, long padrao = 1);
// Next scripted answer for this function, consumed; padrao when none.
long resposta(const char* biblioteca, const char* funcao, long padrao);
std::string respostaTexto(const char* biblioteca, const char* funcao, const std::string& padrao);
// Copies s (UTF-8 -> Windows-1252) into a caller's buffer of 'tamanho' bytes, zero-terminated.
void escreve(char* destino, int tamanho, const std::string& utf8);
}
