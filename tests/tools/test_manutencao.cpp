// talvo-compactar and talvo-reparar as the user runs them on an installation: the messages,
// the fixed path whatever its case on disk and whatever ConfBase.ini names, a workstation
// selling beside them, and a compaction killed at any change to a file.
#include "support/Dados.h"
#include "support/Harness.h"
#include "support/Historico.h"
#include "data/Banco.h"
#include "data/BancoInterno.h"
#include "platform/Caminhos.h"
#include "platform/Mensagens.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using teste::conteudo;

QString programa(const QString& nome) { return QStringLiteral(TALVO_BIN_DIR) + u'/' + nome; }

struct Saida {
    int codigo = -1;
    QString erros;
};

// A tool run on the installation at 'raiz', its boxes answered and written to stderr; with
// 'falhaNoDisco' ("<operação> <arquivo>"), the disk refuses that one change to a file.
Saida roda(const QString& nome, const QString& raiz, const QString& falhaNoDisco = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TALVO_ROOT", raiz);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TALVO_TESTE_RESPOSTAS", "");
    if (!falhaNoDisco.isEmpty()) {
        env.insert("LD_PRELOAD", TALVO_DISCO_PRECARGA);
        env.insert("TALVO_TESTE_DISCO_FALHA", falhaNoDisco);
    }
    p.setProcessEnvironment(env);
    p.start(programa(nome), {});
    Saida s;
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << nome.toStdString() << " não terminou";
        return s;
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    s.codigo = p.exitCode();
    s.erros = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// The one box a tool showed: "caixa: <text>\nestilo: <style> titulo: <title>".
QString caixa(const QString& texto, int estilo, const QString& titulo)
{
    return QStringLiteral("caixa: %1\nestilo: %2 titulo: %3\n").arg(texto).arg(estilo).arg(titulo);
}

const QString Reparada = caixa("Base reparada com sucesso! ", msg::Information, "Reparar Base de Dados");
const QString NaoReparada = caixa(QString::fromUtf8("Erro durante a reparaçao da base de dados"), msg::Critical, "Error");

struct stat estado(const QString& arquivo)
{
    struct stat st{};
    ::stat(QFile::encodeName(arquivo).constData(), &st);
    return st;
}

struct Ferramentas : ::testing::Test {
    teste::Instalacao inst;
    QString pasta() const { return QFileInfo(inst.bancoPrincipal()).absolutePath(); }
    QStringList arquivosDaPasta() const { return QDir(pasta()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    void historico(int vendas, int texto)
    {
        for (const QString& s : teste::sqlHistorico(vendas, texto)) inst.sql(inst.bancoPrincipal(), s);
        banco::fechaTodos();
    }
};

TEST_F(Ferramentas, CompactarERepararDizemComoFoi)
{
    historico(2000, 100);
    const qint64 antes = QFileInfo(inst.bancoPrincipal()).size();
    const Saida c = roda("talvo-compactar", inst.raiz());
    EXPECT_EQ(c.codigo, 0) << c.erros.toStdString();
    EXPECT_TRUE(c.erros.contains(caixa(QString::fromUtf8("Base de dados compactada com sucesso.\n\nTamanho antes: %1\nTamanho agora: %2")
                                           .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).formattedDataSize(antes, 1, QLocale::DataSizeTraditionalFormat),
                                                QLocale(QLocale::Portuguese, QLocale::Brazil).formattedDataSize(QFileInfo(inst.bancoPrincipal()).size(), 1, QLocale::DataSizeTraditionalFormat)),
                                       msg::Information, "Compactar Base de Dados")))
        << c.erros.toStdString();
    EXPECT_LT(QFileInfo(inst.bancoPrincipal()).size(), antes);
    const Saida r = roda("talvo-reparar", inst.raiz());
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.endsWith(Reparada)) << r.erros.toStdString();
    EXPECT_EQ(r.erros.count("caixa: "), 1);
}

// Started from a terminal without a desktop (over ssh): the box is said on the console.
TEST_F(Ferramentas, SemTelaAMensagemVaiParaOConsole)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "TALVO_TESTE_RESPOSTAS"}) env.remove(v);
    env.insert("TALVO_ROOT", inst.raiz());
    p.setProcessEnvironment(env);
    p.start(programa("talvo-reparar"), {});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("Reparar Base de Dados: Base reparada com sucesso! \n"));
}

// "Base de dados.mdb" and "base de dados.mdb" both reach the file, whatever case it has on disk;
// nothing is created under either spelling.
TEST_F(Ferramentas, OCaminhoFixoAlcancaOArquivoEmQualquerCaixa)
{
    historico(300, 0);
    const QString emMaiusculas = pasta() + "/BASE DE DADOS.MDB";
    ASSERT_TRUE(QFile::rename(inst.bancoPrincipal(), emMaiusculas));
    const QByteArray antes = conteudo(emMaiusculas);
    const Saida c = roda("talvo-compactar", inst.raiz());
    EXPECT_EQ(c.codigo, 0) << c.erros.toStdString();
    EXPECT_NE(conteudo(emMaiusculas), antes);
    const Saida r = roda("talvo-reparar", inst.raiz());
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.endsWith(Reparada)) << r.erros.toStdString();
    QStringList arquivos = arquivosDaPasta();
    ASSERT_EQ(arquivos.size(), 4) << arquivos.join(", ").toStdString();   // the snapshot beside the three of the installation
    EXPECT_TRUE(arquivos.contains("BASE DE DADOS.MDB"));
    EXPECT_TRUE(arquivos.filter(QRegularExpression("^BASE DE DADOS - antes do reparo \\d\\d-\\d\\d-\\d{4} \\d\\d-\\d\\d-\\d\\d\\.MDB$")).size() == 1)
        << arquivos.join(", ").toStdString();
    EXPECT_FALSE(arquivos.contains("Base de dados.mdb"));
}

// Only the fixed path: a database that ConfBase.ini names elsewhere is never touched, and a
// missing file at the fixed path is said, never created.
TEST_F(Ferramentas, SoOCaminhoFixoMesmoQueConfBaseNomeieOutro)
{
    QTemporaryDir outra;
    const QString outroBanco = outra.path() + "/Loja.mdb";
    ASSERT_TRUE(QFile::copy(inst.bancoPrincipal(), outroBanco));
    {
        QFile ini(caminhos::local(QString::fromLatin1(banco::CaminhoConfBase)));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QFile::encodeName(outroBanco) + "\r\n");
    }
    const QByteArray doOutro = conteudo(outroBanco);
    EXPECT_EQ(roda("talvo-reparar", inst.raiz()).codigo, 0);
    EXPECT_EQ(roda("talvo-compactar", inst.raiz()).codigo, 0);
    EXPECT_EQ(conteudo(outroBanco), doOutro);
    EXPECT_EQ(QDir(outra.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Loja.mdb"});

    for (const QString& f : arquivosDaPasta()) {
        if (f.endsWith(".mdb") && f != "BaseLocal.mdb") ASSERT_TRUE(QFile::remove(pasta() + u'/' + f));
    }
    const QStringList arquivos = arquivosDaPasta();
    const Saida c = roda("talvo-compactar", inst.raiz());
    EXPECT_EQ(c.codigo, 1);
    EXPECT_TRUE(c.erros.contains(caixa(QString::fromUtf8("Não foi possível compactar a base de dados \"C:\\Talvo-Plus\\Base de dados.mdb\": "
                                                         "o arquivo não foi encontrado."),
                                       msg::Critical, "Compactar Base de Dados")))
        << c.erros.toStdString();
    const Saida r = roda("talvo-reparar", inst.raiz());
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erros.endsWith(NaoReparada)) << r.erros.toStdString();
    EXPECT_EQ(arquivosDaPasta(), arquivos);
    EXPECT_EQ(conteudo(outroBanco), doOutro);
}

// A damaged file: each tool says so and leaves it byte for byte.
TEST_F(Ferramentas, ArquivoDanificadoDitoEDeixadoComoEstava)
{
    historico(300, 0);
    for (const auto& [nome, estrago] : std::vector<std::pair<const char*, std::function<void(const QString&)>>>{
             {"cortado", [](const QString& f) { ASSERT_TRUE(QFile::resize(f, QFileInfo(f).size() - 1000)); }},
             {"pagina", [](const QString& f) {
                  const int raiz = teste::valor(f, "SELECT rootpage FROM sqlite_master WHERE name = 'MovCaixa'").toInt();
                  const int pagina = teste::valor(f, "PRAGMA page_size").toInt();
                  QFile a(f);
                  ASSERT_TRUE(a.open(QIODevice::ReadWrite) && a.seek(qint64(raiz - 1) * pagina + 8));
                  a.write(QByteArray(600, '\x77'));
              }}}) {
        SCOPED_TRACE(nome);
        teste::Instalacao outra;
        for (const QString& s : teste::sqlHistorico(300, 0)) outra.sql(outra.bancoPrincipal(), s);
        banco::fechaTodos();
        estrago(outra.bancoPrincipal());
        const QByteArray antes = conteudo(outra.bancoPrincipal());
        const QStringList arquivos = QDir(QFileInfo(outra.bancoPrincipal()).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        const Saida c = roda("talvo-compactar", outra.raiz());
        EXPECT_EQ(c.codigo, 1);
        EXPECT_TRUE(c.erros.contains("danificado")) << c.erros.toStdString();
        EXPECT_TRUE(c.erros.contains(QString::fromUtf8("\n\nA base de dados ficou como estava.\nestilo: 16 titulo: Compactar Base de Dados\n")))
            << c.erros.toStdString();
        const Saida r = roda("talvo-reparar", outra.raiz());
        EXPECT_EQ(r.codigo, 1);
        EXPECT_TRUE(r.erros.endsWith(NaoReparada)) << r.erros.toStdString();
        EXPECT_EQ(conteudo(outra.bancoPrincipal()), antes);
        EXPECT_EQ(QDir(QFileInfo(outra.bancoPrincipal()).absolutePath()).entryList(QDir::Files | QDir::Hidden), arquivos);
    }
}

// The disk refuses one change of the compaction. Past the journal's deletion the compaction is
// done: a file the disk will not shrink is compacted and whole, only no smaller, and the tool
// says so and succeeds. A refusal before that is an error and leaves the file as it was.
TEST_F(Ferramentas, DiscoQueRecusaUmaMudancaDaCompactacao)
{
    historico(2000, 100);
    QTemporaryDir guarda;
    const QString modelo = guarda.path() + "/modelo.mdb";
    ASSERT_TRUE(QFile::copy(inst.bancoPrincipal(), modelo));
    const QStringList linhas = teste::retrato(modelo);
    const qint64 tamanho = QFileInfo(modelo).size();
    ASSERT_GT(teste::valor(modelo, "PRAGMA freelist_count").toInt(), 0);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString mesmoTamanho = br.formattedDataSize(tamanho, 1, QLocale::DataSizeTraditionalFormat);
    const QString compactadaSemEncolher = caixa(
        QString::fromUtf8("Base de dados compactada com sucesso.\n\nTamanho antes: %1\nTamanho agora: %1\n\n"
                          "O disco não devolveu o espaço liberado: o arquivo continua do tamanho que tinha, "
                          "com a base de dados inteira e já compactada.")
            .arg(mesmoTamanho),
        msg::Information, "Compactar Base de Dados");
    struct Caso {
        const char* falha;
        bool compactada;
    };
    const Caso casos[] = {
        {"truncamento Base de dados.mdb", true},           // the shrink, after the commit
        {"escrita Base de dados.mdb", false},              // the first compacted page over the file
        {"sincronia Base de dados.mdb-journal", false},    // the journal not yet safe
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.falha);
        {
            QFile f(inst.bancoPrincipal());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
            f.write(conteudo(modelo));
        }
        const Saida s = roda("talvo-compactar", inst.raiz(), c.falha);
        EXPECT_EQ(s.erros.count("caixa: "), 1) << s.erros.toStdString();
        if (c.compactada) {
            EXPECT_EQ(s.codigo, 0) << s.erros.toStdString();
            EXPECT_TRUE(s.erros.contains(compactadaSemEncolher)) << s.erros.toStdString();
            EXPECT_EQ(QFileInfo(inst.bancoPrincipal()).size(), tamanho);
            EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "PRAGMA freelist_count").toInt(), 0);
            EXPECT_LT(teste::valor(inst.bancoPrincipal(), "SELECT page_count * page_size FROM pragma_page_count, pragma_page_size").toLongLong(),
                      tamanho);
        } else {
            EXPECT_EQ(s.codigo, 1) << s.erros.toStdString();
            EXPECT_TRUE(s.erros.contains(QString::fromUtf8("Não foi possível compactar a base de dados \"C:\\Talvo-Plus\\Base de dados.mdb\": ")))
                << s.erros.toStdString();
            EXPECT_TRUE(s.erros.contains(QString::fromUtf8("\n\nA base de dados ficou como estava.\nestilo: 16 titulo: Compactar Base de Dados\n")))
                << s.erros.toStdString();
            EXPECT_EQ(conteudo(inst.bancoPrincipal()), conteudo(modelo));
        }
        EXPECT_EQ(arquivosDaPasta().join(", "), "Base de dados.mdb, BaseLocal.mdb, ConfBase.ini");
        EXPECT_EQ(teste::integridade(inst.bancoPrincipal()), QStringList{"ok"});
        EXPECT_EQ(teste::retrato(inst.bancoPrincipal()), linhas);
    }
}

// A copy of a live installation compacted and repaired while another workstation keeps
// recording sales: every sale it was told recorded is there once, every row from before is
// there under its identity, and the stock lost exactly what was sold.
TEST_F(Ferramentas, CompactaEReparaComOutraEstacaoVendendo)
{
    historico(20000, 300);
    const QString caixaAntes = "SELECT rowid, * FROM %1 WHERE rowid <= %2 ORDER BY rowid";
    const auto maior = [&](const char* t) { return teste::valor(inst.bancoPrincipal(), QStringLiteral("SELECT max(rowid) FROM %1").arg(t)).toLongLong(); };
    const qint64 ultimoCaixa = maior("MovCaixa"), ultimoProd = maior("MovProd");
    const QStringList caixa0 = teste::linhasTexto(inst.bancoPrincipal(), caixaAntes.arg("MovCaixa").arg(ultimoCaixa));
    const QStringList prod0 = teste::linhasTexto(inst.bancoPrincipal(), caixaAntes.arg("MovProd").arg(ultimoProd));
    const QStringList outros0 = teste::linhasTexto(inst.bancoPrincipal(), "SELECT rowid, * FROM CadProdutos WHERE Codigo <> '000042' ORDER BY rowid")
                                + teste::linhasTexto(inst.bancoPrincipal(), "SELECT rowid, * FROM CadClientes ORDER BY rowid");
    const double qe0 = teste::valor(inst.bancoPrincipal(), "SELECT QE FROM CadProdutos WHERE Codigo = '000042'").toDouble();

    QTemporaryDir estacao;
    const QString parar = estacao.path() + "/parar";
    QProcess vendedor;
    vendedor.start(programa("talvo-teste-ferramentas"), {"vende", estacao.path() + "/raiz", inst.bancoPrincipal(), "003", parar});
    ASSERT_TRUE(vendedor.waitForStarted());
    QStringList ditas;
    const auto le = [&] {
        vendedor.waitForReadyRead(50);
        for (const QString& l : QString::fromUtf8(vendedor.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            if (l != "pronto") ditas << l;
    };
    const auto esperaVendas = [&](int n) {
        QElapsedTimer t;
        t.start();
        while (ditas.size() < n && vendedor.state() == QProcess::Running && t.elapsed() < 60000) le();
        return ditas.size() >= n;
    };
    ASSERT_TRUE(esperaVendas(5)) << vendedor.readAllStandardError().toStdString();

    const Saida c = roda("talvo-compactar", inst.raiz());
    EXPECT_EQ(c.codigo, 0) << c.erros.toStdString();
    le();
    const int antesDoReparo = int(ditas.size());
    const Saida r = roda("talvo-reparar", inst.raiz());
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.endsWith(Reparada)) << r.erros.toStdString();
    le();
    // It went on selling afterwards too.
    EXPECT_TRUE(esperaVendas(int(ditas.size()) + 5));
    QFile(parar).open(QIODevice::WriteOnly);
    ASSERT_TRUE(vendedor.waitForFinished(60000));
    le();
    EXPECT_EQ(vendedor.exitCode(), 0) << vendedor.readAllStandardError().toStdString();
    EXPECT_GT(antesDoReparo, 5);

    EXPECT_EQ(teste::integridade(inst.bancoPrincipal()), QStringList{"ok"});
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), caixaAntes.arg("MovCaixa").arg(ultimoCaixa)), caixa0);
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), caixaAntes.arg("MovProd").arg(ultimoProd)), prod0);
    EXPECT_EQ(teste::linhasTexto(inst.bancoPrincipal(), "SELECT rowid, * FROM CadProdutos WHERE Codigo <> '000042' ORDER BY rowid")
                  + teste::linhasTexto(inst.bancoPrincipal(), "SELECT rowid, * FROM CadClientes ORDER BY rowid"),
              outros0);
    const QStringList novas = teste::linhasTexto(inst.bancoPrincipal(),
                                                 QStringLiteral("SELECT NumVenda FROM MovCaixa WHERE rowid > %1 ORDER BY rowid").arg(ultimoCaixa));
    const int incertas = int(ditas.count("incerta"));
    QStringList numeros = ditas;
    numeros.removeAll("incerta");
    EXPECT_EQ(novas.size(), ditas.size());
    for (const QString& n : numeros) EXPECT_EQ(novas.count(n), 1) << n.toStdString();
    EXPECT_LE(incertas, 1);
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), QStringLiteral("SELECT count(*) FROM MovProd WHERE rowid > %1").arg(ultimoProd)).toInt(),
              ditas.size());
    EXPECT_DOUBLE_EQ(teste::valor(inst.bancoPrincipal(), "SELECT QE FROM CadProdutos WHERE Codigo = '000042'").toDouble(),
                     qe0 - ditas.size());
    EXPECT_EQ(teste::valor(inst.bancoPrincipal(), "SELECT count(*) FROM \"003\"").toInt(), 0);
}

// A compaction killed just before each change it makes to a file (journal, database, syncs,
// the journal's deletion that commits it): the next workstation to open the file finds it
// whole, old or new, with every row, under the same inode and modes.
TEST_F(Ferramentas, CompactacaoMortaEmQualquerPontoDeixaOBancoInteiro)
{
    historico(600, 40);
    ASSERT_EQ(::chmod(QFile::encodeName(inst.bancoPrincipal()).constData(), 0660), 0);
    QTemporaryDir guarda;
    const QString modelo = guarda.path() + "/modelo.mdb";
    ASSERT_TRUE(QFile::copy(inst.bancoPrincipal(), modelo));
    const QStringList linhas = teste::retrato(modelo);
    const qint64 tamanho = QFileInfo(modelo).size();
    const auto roda = [&](const QString& falta, int n, QProcess::ExitStatus* saida) {
        QProcess p;
        p.start(programa("talvo-teste-ferramentas"), {"compacta", inst.raiz(), falta, QString::number(n)});
        EXPECT_TRUE(p.waitForFinished(60000));
        *saida = p.exitStatus();
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    };
    // The original bytes back in the same file (same inode), as each run found it.
    const auto restaura = [&] {
        QFile f(inst.bancoPrincipal());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        f.write(conteudo(modelo));
    };
    QProcess::ExitStatus saida;
    QStringList limpa = roda("nada", 0, &saida);
    ASSERT_GE(limpa.size(), 2);
    ASSERT_EQ(limpa.at(limpa.size() - 2), "compactada");
    const int mudancas = limpa.last().section(u' ', 1).toInt();
    ASSERT_GT(mudancas, 5);
    // Every sync and deletion, the first and last write to each file, and every tenth write
    // between (a thousand writes of pages to the journal and the file, each kill a run).
    std::vector<int> pontos;
    std::map<QString, std::pair<int, int>> escritas;   // file: first and last write
    for (const QString& l : limpa.mid(0, limpa.size() - 2)) {
        const int n = l.section(u' ', 0, 0).toInt();
        const QString op = l.section(u' ', 1, 1), arquivo = l.section(u' ', 2);
        if (op != "escrita") {
            pontos.push_back(n);
            continue;
        }
        auto [e, novo] = escritas.try_emplace(arquivo, n, n);
        e->second.second = n;
        if (novo || n % 10 == 0) pontos.push_back(n);
    }
    for (const auto& [arquivo, e] : escritas) pontos.push_back(e.second);
    std::sort(pontos.begin(), pontos.end());
    pontos.erase(std::unique(pontos.begin(), pontos.end()), pontos.end());
    ASSERT_EQ(int(limpa.size()) - 2, mudancas);
    ASSERT_GT(pontos.size(), 5u);
    const qint64 compactado = QFileInfo(inst.bancoPrincipal()).size();
    ASSERT_LT(compactado, tamanho);
    const ino_t inode = estado(inst.bancoPrincipal()).st_ino;
    int velhos = 0;
    for (const int n : pontos) {
        SCOPED_TRACE("morta na mudança " + std::to_string(n));
        restaura();
        (void)roda("mata", n, &saida);
        EXPECT_EQ(saida, QProcess::CrashExit);
        // The next opener (a writer) rolls back what was left half-way.
        EXPECT_EQ(teste::integridade(inst.bancoPrincipal()), QStringList{"ok"});
        EXPECT_EQ(teste::retrato(inst.bancoPrincipal()), linhas);
        const qint64 agora = QFileInfo(inst.bancoPrincipal()).size();
        EXPECT_TRUE(agora == tamanho || agora == compactado) << agora;
        velhos += agora == tamanho;
        EXPECT_EQ(estado(inst.bancoPrincipal()).st_ino, inode);
        EXPECT_EQ(estado(inst.bancoPrincipal()).st_mode & 07777, 0660u);
        // Nothing else beside it: at most a journal cut short before it counted (no hot
        // journal: the file just read whole), which the next writer reuses.
        QStringList arquivos = arquivosDaPasta();
        arquivos.removeAll("Base de dados.mdb-journal");
        EXPECT_EQ(arquivos.join(", "), "Base de dados.mdb, BaseLocal.mdb, ConfBase.ini");
    }
    // Killed before the journal's deletion, the file is the old one again; the runs left whole
    // showed the new one.
    EXPECT_GT(velhos, 0);
}

} // namespace
