// The compaction of a 1 GB main database with a third of its rows deleted: talvo-compactar (the
// program as the user runs it) beside the sqlite3 command-line program's VACUUM of the same
// file, in the same run, each on a fresh copy of it, twice in turns; the best of each and the
// ratio against the target (1.2). Needs the sqlite3 program (scripts/dependencias.sh).
//   TALVO_BANCADA_RAIZ=/dir  keeps the installation and its model file there (a later run
//                            reuses the model); TALVO_BANCADA_MB=n  another size than 1024.
#include "BaseProdutos.h"
#include "support/Historico.h"
#include "data/Banco.h"
#include "data/BancoInterno.h"
#include "platform/Caminhos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void morre(const char* o, const QString& detalhe = QString())
{
    std::fprintf(stderr, "bench_compactar: %s %s\n", o, qUtf8Printable(detalhe));
    std::exit(1);
}

double segundos(std::chrono::steady_clock::time_point a) { return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count(); }

// The history statements on the file, through a connection with the program's text rules (the
// indexes ordered as every workstation orders them).
void enche(const QString& arquivo, int vendas, int texto)
{
    banco::interno::Direta c;
    if (banco::interno::abreDireta(arquivo, true, 5000, &c) != SQLITE_OK) morre("abrir", arquivo);
    sqlite3_exec(c.h, "PRAGMA cache_size = -262144", nullptr, nullptr, nullptr);
    sqlite3_exec(c.h, "BEGIN", nullptr, nullptr, nullptr);
    for (const QString& s : teste::sqlHistorico(vendas, texto)) {
        char* erro = nullptr;
        if (sqlite3_exec(c.h, s.toUtf8().constData(), nullptr, nullptr, &erro) != SQLITE_OK) morre("encher", QString::fromUtf8(erro));
    }
    sqlite3_exec(c.h, "COMMIT", nullptr, nullptr, nullptr);
}

void copia(const QString& de, const QString& para)
{
    QFile::remove(para);
    if (!QFile::copy(de, para)) morre("copiar", para);
    QFile(para).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

double roda(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    const auto t = std::chrono::steady_clock::now();
    p.start(programa, argumentos);
    if (!p.waitForStarted() || !p.waitForFinished(-1)) morre("rodar", programa);
    const double s = segundos(t);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        morre("falhou", programa + u' ' + QString::fromUtf8(p.readAllStandardError()));
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (cli.isEmpty()) morre("sem o programa sqlite3: rode scripts/dependencias.sh");
    const QString ferramenta = QCoreApplication::applicationDirPath() + QStringLiteral("/talvo-compactar");
    const qint64 alvo = qint64(qEnvironmentVariableIsSet("TALVO_BANCADA_MB") ? qEnvironmentVariableIntValue("TALVO_BANCADA_MB") : 1024) << 20;

    QTemporaryDir temporaria(QDir::tempPath() + QStringLiteral("/bench_compactar-XXXXXX"));
    const QString raiz = qEnvironmentVariableIsSet("TALVO_BANCADA_RAIZ") ? qEnvironmentVariable("TALVO_BANCADA_RAIZ") : temporaria.path();
    caminhos::defineRaiz(raiz);
    const QString arquivo = caminhos::local(QString::fromLatin1(banco::CaminhoPrincipal));
    const QString modelo = raiz + QStringLiteral("/modelo.mdb");
    if (!QFileInfo::exists(arquivo)) bancada::criaBancos();
    if (!QFileInfo::exists(modelo)) {
        // The bytes a sale takes, from a small shop of the same kind; then the whole one.
        const int texto = 200;
        const QString amostra = raiz + QStringLiteral("/amostra.mdb");
        copia(arquivo, amostra);
        const qint64 vazio = QFileInfo(amostra).size();
        enche(amostra, 20000, texto);
        const double porVenda = double(QFileInfo(amostra).size() - vazio) / 20000;
        QFile::remove(amostra);
        const int vendas = int(double(alvo - vazio) / porVenda);
        std::printf("Gerando a base: %d vendas com itens, clientes e produtos; um terço das vendas apagado...\n", vendas);
        std::fflush(stdout);
        const auto t = std::chrono::steady_clock::now();
        copia(arquivo, modelo);
        enche(modelo, vendas, texto);
        std::printf("  feita em %.0f s\n", segundos(t));
    }
    const qint64 tamanho = QFileInfo(modelo).size();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALVO_ROOT"), raiz);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TALVO_TESTE_RESPOSTAS"), QString());
    const QString copiaCli = raiz + QStringLiteral("/vacuum-sqlite3.mdb");
    double nosso = 1e300, cru = 1e300;
    qint64 depoisNosso = 0, depoisCru = 0;
    for (int vez = 0; vez < 2; ++vez) {
        copia(modelo, copiaCli);
        cru = std::min(cru, roda(cli, {copiaCli, QStringLiteral("VACUUM")}, env));
        depoisCru = QFileInfo(copiaCli).size();
        QFile::remove(copiaCli);
        copia(modelo, arquivo);
        nosso = std::min(nosso, roda(ferramenta, {}, env));
        depoisNosso = QFileInfo(arquivo).size();
    }
    const double razao = nosso / cru;
    std::printf("Compactação de %.0f MB (um terço das linhas apagadas; melhor de 2):\n", double(tamanho) / (1 << 20));
    std::printf("  talvo-compactar      %7.2f s  -> %.0f MB\n", nosso, double(depoisNosso) / (1 << 20));
    std::printf("  sqlite3 VACUUM       %7.2f s  -> %.0f MB\n", cru, double(depoisCru) / (1 << 20));
    std::printf("  razão %.2f (meta 1.2)%s\n", razao, razao <= 1.2 ? "" : "  ACIMA DA META");
    return 0;
}
