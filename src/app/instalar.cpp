// talvo-instalar: creates a new installation (ConfBase.ini, both databases, the settings
// file and the first administrator). It never replaces an existing installation.
//
//   talvo-instalar [--raiz DIR] [--senha-stdin] [--chave NNN] [--grupo NOME] [--somente-bancos]
//
// Everything it creates is owner-only; --grupo gives a group read and write on the main database.
// Exit codes: 0 created; 1 an installation already exists (nothing changed); 2 error.
#include "data/Instalacao.h"
#include "platform/Caminhos.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace {
void ajuda(QTextStream& out)
{
    out << "Uso: talvo-instalar [--raiz PASTA] [--senha-stdin] [--chave NNN] [--grupo NOME] [--somente-bancos]\n"
           "  --raiz PASTA      pasta da instalação (padrão: $TALVO_ROOT ou ~/.local/share/talvo-plus)\n"
           "  --senha-stdin     lê a senha do ADMINISTRADOR da entrada padrão (uma linha)\n"
           "  --chave NNN       chave de cifra de 3 dígitos (padrão: sorteada)\n"
           "  --grupo NOME      dá ao grupo NOME leitura e escrita no banco de dados principal\n"
           "                    (para várias contas usarem o mesmo banco; o resto fica só do dono)\n"
           "  --somente-bancos  cria apenas os dois bancos de dados\n";
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    instalacao::Opcoes o;
    bool senhaStdin = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--raiz") && i + 1 < args.size()) o.raiz = args[++i];
        else if (a == QLatin1String("--chave") && i + 1 < args.size()) o.chaveCifra = args[++i];
        else if (a == QLatin1String("--grupo") && i + 1 < args.size()) o.grupo = args[++i];
        else if (a == QLatin1String("--senha-stdin")) senhaStdin = true;
        else if (a == QLatin1String("--somente-bancos")) o.somenteBancos = true;
        else if (a == QLatin1String("--ajuda") || a == QLatin1String("-h") || a == QLatin1String("--help")) {
            ajuda(out);
            return 0;
        } else {
            err << "Opção desconhecida: " << a << "\n";
            ajuda(err);
            return 2;
        }
    }
    if (senhaStdin) {
        std::string linha;
        std::getline(std::cin, linha);
        QString s = QString::fromLocal8Bit(linha.c_str());
        while (s.endsWith(u'\r') || s.endsWith(u'\n')) s.chop(1);
        if (s.isEmpty()) {
            err << "A senha do ADMINISTRADOR não pode ser vazia.\n";
            return 2;
        }
        o.senhaAdmin = s;
    }
    if (!o.raiz.isEmpty()) caminhos::defineRaiz(o.raiz);

    const instalacao::Resultado r = instalacao::cria(o);
    if (!r.ok) {
        err << r.mensagem << "\n";
        return r.jaExistia ? 1 : 2;
    }
    out << r.mensagem << "\n";
    if (!o.somenteBancos) {
        out << "Usuário: ADMINISTRADOR\n";
        // Shown once, only when it was generated here: it is kept nowhere in clear.
        if (!senhaStdin)
            out << "Senha: " << r.senhaAdmin << "  (anote-a: ela não será mostrada novamente)\n";
    }
    return 0;
}
