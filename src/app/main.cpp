#include "Registro.h"
#include "shell/Module1.h"
#include "platform/Encerrar.h"
#include "platform/Estilo.h"
#include "platform/Mensagens.h"
#include "platform/Traducoes.h"

#include <QApplication>
#include <QLocale>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {
// TALVO_TESTE_RESPOSTAS="4,2": the message boxes are not shown but written to stderr and
// answered in that order (then by their last button), so a test can run the real program.
class RespostasDeTeste : public msg::Servico {
public:
    explicit RespostasDeTeste(const QString& lista)
    {
        for (const QString& r : lista.split(u',', Qt::SkipEmptyParts)) fila_ << r.trimmed().toInt();
    }
    int mostra(const msg::Caixa& c) override
    {
        std::fprintf(stderr, "caixa: %s\n", c.texto.toUtf8().constData());
        std::fflush(stderr);
        if (!fila_.isEmpty()) return fila_.takeFirst();
        static const int ultimo[] = {msg::OK, msg::Cancel, msg::Ignore, msg::Cancel, msg::No, msg::Cancel};
        return c.botoes() < 6 ? ultimo[c.botoes()] : msg::OK;
    }
    QString entrada(const QString&, const QString&, const QString&, bool* ok) override
    {
        if (ok) *ok = false;
        return QString();
    }
private:
    QList<int> fila_;
};

void respostasDeTeste()
{
    if (!qEnvironmentVariableIsSet("TALVO_TESTE_RESPOSTAS")) return;
    static RespostasDeTeste s(qEnvironmentVariable("TALVO_TESTE_RESPOSTAS"));
    msg::defineServico(&s);
}
} // namespace

int main(int argc, char** argv)
{
    // A file-size limit makes a write fail (EFBIG), reported where it happens, instead of
    // killing the program in the middle of a sale or a backup.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    app.setApplicationName("Talvo-Plus");
    app.setApplicationVersion("6.0.0");
    // Brazilian rules whatever the machine's own locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    msg::defineTituloAplicacao("Talvo-Plus");
    estilo::instala();
    traducoes::instala();
    // Windows end the program themselves; the last window closing does not.
    app.setQuitOnLastWindowClosed(false);
    registro::registraSubsistemas();
    // Every way out (the windows end the program themselves) lets go of the databases first.
    encerrar::defineManipulador([](int codigo) {
        modulo1::fimDoPrograma();
        std::fflush(nullptr);
        std::exit(codigo);
    });
    respostasDeTeste();
    const int codigo = modulo1::Main();
    const int fim = codigo != 0 ? codigo : app.exec();
    modulo1::fimDoPrograma();
    return fim;
}
