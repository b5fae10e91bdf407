#include "support/Harness.h"
#include "data/Banco.h"
#include "data/Criptografia.h"
#include "data/Cursor.h"
#include "data/Instalacao.h"
#include "platform/Caminhos.h"
#include "platform/TextoBR.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Database names are given in their DOS form. The path layer turns them into files under the
// current root, so C:\Talvo-Plus becomes dosdevices/c:/Talvo-Plus there, and the same constant
// means another file once the root changes.
const QString Principal = QStringLiteral("C:\\Talvo-Plus\\Base de dados.mdb");
const QString Local = QStringLiteral("C:\\Talvo-Plus\\BaseLocal.mdb");

// Column name -> declared type, lower-case names.
std::map<QString, QString> colunas(const QString& banco, const QString& tabela)
{
    std::map<QString, QString> r;
    QSqlDatabase db;
    // A database that does not open and a table that does not exist both come back as an empty
    // map, since table_info gives no rows for an unknown table.
    if (!banco::abre(banco, &db)) return r;
    QSqlQuery q(db);
    // The local file may be reached through the main connection: ask its own schema.
    q.exec(QStringLiteral("PRAGMA \"%1\".table_info(\"%2\")").arg(banco::esquema(banco), tabela));
    while (q.next()) r[q.value(1).toString().toLower()] = q.value(2).toString().toUpper();
    return r;
}

// One table the installer must make: principal says which of the two files holds it, and colunas
// lists its own columns without the added row identity.
struct TabelaEsperada {
    const char* nome;
    bool principal;
    QStringList colunas;  // "Nome:TIPO" with TIPO the start of the declared type
};

// The eight sale columns are shared: the local venda table has just these, while each numbered
// table in the main file adds four more and the row identity.
const QStringList Venda = {"Codigo:TEXT", "Produto:TEXT", "qde:REAL", "pv:CURRENCY", "pc:CURRENCY",
                           "Valor:CURRENCY", "desconto:REAL", "ICMS:TEXT"};
// CadFornecedor has exactly these thirteen columns. CadClientes adds CIDADE and Foto, which gives
// the fifteen counted again in SqlDeUmaTabelaParaAtualizacoes.
const QStringList Cliente13 = {"Codigo:TEXT", "Nome:TEXT", "Nascimento:TEXT", "RG:TEXT", "CPF:TEXT",
                               "Endereco:TEXT", "Bairro:TEXT", "CEP:TEXT", "Estado:TEXT", "Telefone:TEXT",
                               "Celular:TEXT", "Email:TEXT", "Observacao:TEXT"};

// A column added to or dropped from one of these tables must be changed here too, because the test
// compares the number of columns as well as their names. The tables 001 to 150 are left out and
// checked in a loop of their own.
std::vector<TabelaEsperada> esperadas()
{
    std::vector<TabelaEsperada> t = {
        {"CadProdutos", true, {"Codigo:TEXT", "Produto:TEXT", "CM:CURRENCY", "MARGEM:REAL", "PV:CURRENCY", "ICMS:TEXT",
                               "EM:REAL", "EMax:INTEGER", "QE:REAL", "validade:DATE", "UnidMedida:TEXT", "Balanca:BIT",
                               "dtUltVenda:DATE", "dtAltPreco:DATE"}},
        {"CadClientes", true, Cliente13 + QStringList{"CIDADE:TEXT", "Foto:TEXT"}},
        {"CadFornecedor", true, Cliente13},
        {"EntraProd", true, {"codigo:TEXT", "descricao:TEXT", "custo:CURRENCY", "Venda:CURRENCY", "Margem:REAL",
                             "Qde:REAL", "validade:DATE"}},
        {"MovProd", true, {"NumVenda:INTEGER", "hora:TIME", "DT_BASE:DATE", "Produto:TEXT", "PV:CURRENCY",
                           "Quantid:REAL", "Valor:CURRENCY", "Codigo:TEXT", "PC:CURRENCY", "Tipo:TEXT",
                           "desconto:REAL", "TP_VENDA:TEXT", "TP_PAGAM:TEXT", "CD_OPER:TEXT", "CodCli:TEXT"}},
        {"MovCaixa", true, {"NumVenda:INTEGER", "Data:DATE", "hora:TIME", "tipo:TEXT", "tipVenda:TEXT",
                            "tipPagam:TEXT", "Valor:CURRENCY", "CD_OPER:TEXT", "CodCli:TEXT", "Situacao:TEXT",
                            "Documento:TEXT", "Verifica:TEXT"}},
        {"OpeCaixa", true, {"CD_OPER:TEXT", "NOME:TEXT"}},
        {"CadSenhas", true, {"usuario:TEXT", "Senha:TEXT", "tipo:TEXT"}},
        {"Usuario", true, {"nome:TEXT", "filial:TEXT", "cnpj:TEXT", "inscriEstad:TEXT", "RazSocial:TEXT",
                           "endereco:TEXT", "Bairro:TEXT", "cidade:TEXT", "cep:TEXT", "estado:TEXT", "ddd:TEXT",
                           "tel:TEXT", "fax:TEXT", "mens1:TEXT", "mens2:TEXT", "mens3:TEXT", "Data:DATE"}},
        {"Configuracao", true, {"TipoBalanca:INTEGER"}},
        {"Duplicatas", true, {"Codigo:INTEGER", "Descricao:TEXT", "Documento:TEXT", "Emissao:DATE",
                              "Vencimento:DATE", "Pagamento:DATE", "Juros:CURRENCY", "Desconto:CURRENCY",
                              "Valor:CURRENCY", "Situacao:TEXT"}},
        {"Temas", true, {"Arquivo:TEXT"}},
        {"VendasRegistradas", true, {"Identidade:TEXT", "NumVenda:INTEGER", "UltimaLinha:INTEGER"}},
        {"ParamLocal", false, {"LOCALCUPOM:TEXT", "TamanhoFonte:TEXT", "TotEspacoCupom:TEXT", "NomeFiscal:TEXT",
                               "Fiscal:TEXT", "GavetaDin:TEXT", "LocalGaveta:TEXT", "UtilizarBalanca:BIT",
                               "Porta:TEXT", "Velocidade:TEXT", "DataBits:TEXT", "StopBits:TEXT", "LogoMarca:TEXT"}},
        {"venda", false, Venda},
        {"IdentidadeVenda", false, {"Identidade:TEXT"}},
        {"RelVendas", false, {"NumVenda:INTEGER", "Codigo:TEXT", "Qde:REAL", "Valor:CURRENCY", "Produto:TEXT",
                              "Tipo:TEXT"}},
    };
    return t;
}

// Gives the first column of the first row as text. The marker "<nada>" comes back when there is no
// row, and also when the statement fails, so a wrong query cannot pass for an empty value.
QString um(const QString& banco, const QString& sql)
{
    QSqlDatabase db;
    banco::abre(banco, &db);
    QSqlQuery q(db);
    q.exec(sql);
    return q.next() ? q.value(0).toString() : QStringLiteral("<nada>");
}

TEST(Instalacao, CadaTabelaEColunaNoBancoCerto)
{
    teste::Instalacao inst;
    for (const auto& t : esperadas()) {
        SCOPED_TRACE(t.nome);
        // Each table is looked up in both files: it must be in its own and absent from the other,
        // so a table created in both would fail here.
        const auto aqui = colunas(t.principal ? Principal : Local, t.nome);
        const auto ali = colunas(t.principal ? Local : Principal, t.nome);
        EXPECT_TRUE(ali.empty());
        // Besides its own, a table without a key has the row identity, never reused.
        const bool temChave = QString(t.nome) == QLatin1String("Duplicatas");
        // The exact count catches columns nobody listed. Temas lists one column, so two are
        // expected with _id; Duplicatas lists ten and stays at ten, because its Codigo is already
        // an integer key.
        EXPECT_EQ(aqui.size(), size_t(t.colunas.size()) + (temChave ? 0 : 1));
        if (!temChave) {
            EXPECT_EQ(aqui.count("_id") ? aqui.at("_id") : QString(), "INTEGER");
        }
        for (const QString& c : t.colunas) {
            // An entry such as "EMax:INTEGER" splits into the name "emax", in lower case like the
            // keys colunas returns, and the type "INTEGER". Only the start of the declared type is
            // compared, so one with a length after it still matches.
            const QString nome = c.section(u':', 0, 0).toLower(), tipo = c.section(u':', 1);
            ASSERT_TRUE(aqui.count(nome)) << nome.toStdString();
            EXPECT_TRUE(aqui.at(nome).startsWith(tipo)) << nome.toStdString() << " " << aqui.at(nome).toStdString();
        }
    }
    for (int i = 1; i <= 150; ++i) {
        // The number is padded to three digits, so 7 gives "007" and 150 stays "150".
        const QString nome = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        const auto aqui = colunas(Principal, nome);
        // Eight sale columns, four extra ones and the row identity make thirteen.
        ASSERT_EQ(aqui.size(), size_t(Venda.size() + 4 + 1)) << nome.toStdString();
        for (const char* c : {"grupo", "labor", "tp_prod", "situacao", "pv", "icms", "_id"})
            EXPECT_TRUE(aqui.count(c)) << nome.toStdString() << " " << c;
    }
    // The numbered tables stop at 150. An empty map here shows that the loop above covered the
    // whole range.
    EXPECT_TRUE(colunas(Principal, "151").empty());
}

TEST(Instalacao, TextoSemCaixaEIndicesDasBuscas)
{
    teste::Instalacao inst;
    // Indexes that SQLite makes by itself for a key or UNIQUE constraint have no SQL text in
    // sqlite_master, so this filter leaves only those created by a statement.
    const QString idx = um(Principal, "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master "
                                      "WHERE type = 'index' AND sql IS NOT NULL ORDER BY name)");
    for (const char* i : {"CadProdutos_Codigo", "CadProdutos_Produto", "MovCaixa_NumVenda", "MovCaixa_Data",
                          "MovCaixa_CodCli", "MovProd_NumVenda", "MovProd_DT_BASE", "MovProd_Codigo",
                          "CadClientes_Codigo", "CadClientes_Nome", "Duplicatas_Vencimento"})
        EXPECT_TRUE(idx.split(u',').contains(i)) << i;
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('1', 'A')");
    Erro e;
    // A second product with the same Codigo must be refused, and the failure must arrive as the
    // program's own duplicate key number rather than as a bare SQLite code.
    EXPECT_FALSE(banco::executa(Principal, "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('1', 'B')", {}, &e));
    EXPECT_EQ(e.numero, ErroChaveDuplicada);
    // The user is stored in capitals, as AdministradorDecifraComAChave shows, so finding it in
    // small letters proves that the column compares without regard to case.
    EXPECT_EQ(um(Principal, "SELECT count(*) FROM CadSenhas WHERE usuario = 'administrador'"), "1");
    // Duplicatas numbers its bills itself.
    inst.sql(inst.bancoPrincipal(), "INSERT INTO Duplicatas (Descricao) VALUES ('LUZ')");
    EXPECT_EQ(um(Principal, "SELECT Codigo FROM Duplicatas"), "1");
}

TEST(Instalacao, LinhasUnicasComValoresIniciais)
{
    teste::Instalacao inst;
    EXPECT_EQ(um(Principal, "SELECT count(*) FROM Usuario"), "1");
    EXPECT_EQ(um(Principal, "SELECT count(*) FROM Usuario WHERE Data IS NULL AND RazSocial = ''"), "1");
    // Count and value are joined into one text so that a single comparison checks both: "1:1"
    // means one row whose TipoBalanca is 1. In the same way "1:C:" below means one row holding
    // "C:".
    EXPECT_EQ(um(Principal, "SELECT count(*) || ':' || max(TipoBalanca) FROM Configuracao"), "1:1");
    EXPECT_EQ(um(Principal, "SELECT count(*) || ':' || max(Arquivo) FROM Temas"), "1:C:");
    EXPECT_EQ(um(Local, "SELECT count(*) FROM ParamLocal"), "1");
    Cursor p;
    p.DatabaseName = Local;
    p.RecordSource = "ParamLocal";
    ASSERT_TRUE(p.Refresh());
    // These are read through a Cursor and not with plain SQL. The sizes and speeds are expected as
    // text, as their columns are declared, while UtilizarBalanca is compared with a boolean.
    const std::map<QString, QVariant> valores = {
        {"LOCALCUPOM", "SEM"}, {"TamanhoFonte", "10"}, {"TotEspacoCupom", "5"},
        {"NomeFiscal", QString::fromUtf8("NÃO")}, {"Fiscal", QString::fromUtf8("NÃO")},
        {"GavetaDin", QString::fromUtf8("NÃO")}, {"LocalGaveta", ""}, {"UtilizarBalanca", false},
        {"Porta", "COM1"}, {"Velocidade", "9600"}, {"DataBits", "8"}, {"StopBits", "1"}, {"LogoMarca", ""},
    };
    for (const auto& [campo, v] : valores) EXPECT_EQ(p.campo(campo), v) << campo.toStdString();
    // Tables that hold the shop's own data start empty. The first and last numbered tables stand
    // for the whole series.
    for (const char* t : {"CadProdutos", "MovCaixa", "MovProd", "OpeCaixa", "001", "150"})
        EXPECT_EQ(um(Principal, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t)), "0") << t;
    EXPECT_EQ(um(Local, "SELECT count(*) FROM venda"), "0");
}

TEST(Instalacao, ConfBaseEArquivoDeConfiguracoes)
{
    teste::Instalacao inst;
    QFile f(caminhos::local("C:\\Talvo-Plus\\ConfBase.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole file is compared: one line with the DOS path of the main database, ended by CR and
    // LF, and nothing after it.
    EXPECT_EQ(f.readAll(), QByteArray("C:\\Talvo-Plus\\Base de dados.mdb\r\n"));
    EXPECT_EQ(f.fileName(), inst.raiz() + "/dosdevices/c:/Talvo-Plus/ConfBase.ini");
    EXPECT_EQ(instalacao::arquivoConfiguracoes(), inst.raiz() + "/talvo.ini");
    EXPECT_EQ(instalacao::configuracao("ChaveCifra"), "123");
    for (const char* k : {"ContatoTexto", "ContatoEmail", "ContatoSite", "Desenvolvedor", "SobreTexto1", "SobreTexto2", "AvisoPropriedade"})
        EXPECT_FALSE(instalacao::configuracao(k).isEmpty()) << k;
    EXPECT_FALSE(instalacao::configuracao("ContatoEmail").startsWith("mailto:"));
    // The second argument is the value handed back when the key is not in the settings file.
    EXPECT_EQ(instalacao::configuracao("Inexistente", "x"), "x");
    // The settings file holds the cipher key that opens the stored passwords, so neither the group
    // nor others may read it.
    EXPECT_EQ(QFileInfo(instalacao::arquivoConfiguracoes()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST(Instalacao, AdministradorDecifraComAChave)
{
    teste::Instalacao inst;
    Cursor c;
    c.DatabaseName = Principal;
    c.RecordSource = "CadSenhas";
    ASSERT_TRUE(c.Refresh());
    ASSERT_EQ(c.RecordCount(), 1);
    EXPECT_EQ(c.campo("usuario").toString(), "ADMINISTRADOR");
    EXPECT_NE(c.campo("Senha").toString(), teste::Instalacao::senhaAdmin());  // never in clear
    // Mode 2 of CifraTexto deciphers. The user's type is stored enciphered with the same key as
    // the password, so a changed key would make both unreadable.
    EXPECT_EQ(CifraTexto("123", c.campo("Senha").toString(), 2), teste::Instalacao::senhaAdmin());
    EXPECT_EQ(CifraTexto("123", c.campo("tipo").toString(), 2), "Administrador");
}

// Fingerprint of every file under a folder: name, size, content.
QMap<QString, QByteArray> retrato(const QString& raiz)
{
    QMap<QString, QByteArray> r;
    // Hidden files are included, so leftovers in a hidden folder would show up too. Folders are
    // not: an empty result means that no file exists, though empty folders may remain.
    QDirIterator it(raiz, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile a(f);
        a.open(QIODevice::ReadOnly);
        r[f] = QCryptographicHash::hash(a.readAll(), QCryptographicHash::Sha1);
    }
    return r;
}

TEST(Instalacao, NuncaSobrescreveENadaMuda)
{
    teste::Instalacao inst;
    inst.sql(inst.bancoPrincipal(), "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('1', 'DADO')");
    // The connections are closed before the first fingerprint, so that both pictures are taken of
    // files at rest and a difference can only come from the refused installation.
    banco::fechaTodos();
    const auto antes = retrato(inst.raiz());
    instalacao::Opcoes o;
    o.senhaAdmin = "OUTRA";
    const auto r = instalacao::cria(o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.jaExistia);
    EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8("Já existe uma instalação"))) << r.mensagem.toStdString();
    // A refused call hands back no password, because the one asked for was not put in force and
    // showing it would mislead the user.
    EXPECT_TRUE(r.senhaAdmin.isEmpty());
    EXPECT_EQ(retrato(inst.raiz()), antes);
}

TEST(Instalacao, UmArquivoJaExistenteBastaParaRecusar)
{
    // The empty entry stands for the settings file, which lies outside the C: tree. Its path is
    // worked out inside the loop because it depends on the root that each round creates.
    const QStringList arquivos = {"C:\\Talvo-Plus\\ConfBase.ini", Principal, Local, QString()};
    for (const QString& existente : arquivos) {
        teste::Instalacao inst(false);
        const QString f = existente.isEmpty() ? instalacao::arquivoConfiguracoes() : caminhos::local(existente);
        QDir().mkpath(QFileInfo(f).absolutePath());
        QFile a(f);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        // The content is no valid database or settings text, so the refusal has to rest on the
        // file's existence alone, and the bytes must still be there afterwards.
        a.write("meu");
        a.close();
        const auto antes = retrato(inst.raiz());
        const auto r = instalacao::cria({});
        EXPECT_FALSE(r.ok) << f.toStdString();
        EXPECT_TRUE(r.jaExistia);
        EXPECT_EQ(retrato(inst.raiz()), antes) << f.toStdString();
    }
}

TEST(Instalacao, SenhaEChaveGeradasESenhaEmMaiusculas)
{
    QString senhas[2];
    for (int i = 0; i < 2; ++i) {
        teste::Instalacao inst(false);
        const auto r = instalacao::cria({});
        ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
        EXPECT_EQ(r.senhaAdmin.size(), 8);
        EXPECT_EQ(r.senhaAdmin, r.senhaAdmin.toUpper());
        const QString chave = instalacao::configuracao("ChaveCifra");
        // A generated key is exactly three digits, kept as text so that leading zeros count. The
        // next check deciphers with this key, which shows that the stored password was enciphered
        // with the one written to the settings.
        EXPECT_TRUE(QRegularExpression("^[0-9]{3}$").match(chave).hasMatch()) << chave.toStdString();
        EXPECT_EQ(CifraTexto(chave, um(Principal, "SELECT Senha FROM CadSenhas"), 2), r.senhaAdmin);
        senhas[i] = r.senhaAdmin;
    }
    EXPECT_NE(senhas[0], senhas[1]);

    teste::Instalacao inst(false);
    instalacao::Opcoes o;
    o.senhaAdmin = QString::fromUtf8("joão");
    ASSERT_TRUE(instalacao::cria(o).ok);
    // Criptografa is given no key here, so it must use the one this installation generated. The
    // accented letter shows that the change to capitals covers more than ASCII.
    EXPECT_EQ(Criptografa(2, um(Principal, "SELECT Senha FROM CadSenhas")), QString::fromUtf8("JOÃO"));
}

TEST(Instalacao, ChaveOuSenhaInvalidaNaoCriaNada)
{
    struct Caso { const char* chave; QString senha; };
    // Each case breaks one rule only: the first three have a bad key (too short, a letter, too
    // long) with a good password, the last two a good key with a character the password may not
    // have.
    for (const Caso& k : {Caso{"12", "ABC"}, Caso{"12a", "ABC"}, Caso{"1234", "ABC"}, Caso{"123", QString("A\tB")},
                          Caso{"123", QString::fromUtf8("Ω")}}) {
        teste::Instalacao inst(false);
        instalacao::Opcoes o;
        o.chaveCifra = k.chave;
        o.senhaAdmin = k.senha;
        const auto r = instalacao::cria(o);
        EXPECT_FALSE(r.ok) << k.chave;
        EXPECT_FALSE(r.mensagem.isEmpty());
        // The options must be checked before the first write, since not one file may be left
        // behind.
        EXPECT_TRUE(retrato(inst.raiz()).isEmpty()) << k.chave;
    }
}

TEST(Instalacao, SomenteBancos)
{
    teste::Instalacao inst(false);
    instalacao::Opcoes o;
    // With this option both databases get their tables and single rows such as Usuario, but there
    // is no ConfBase.ini and no administrator, so CadSenhas stays empty.
    o.somenteBancos = true;
    ASSERT_TRUE(instalacao::cria(o).ok);
    EXPECT_TRUE(QFileInfo::exists(inst.bancoPrincipal()));
    EXPECT_TRUE(QFileInfo::exists(inst.bancoLocal()));
    EXPECT_FALSE(QFileInfo::exists(caminhos::local("C:\\Talvo-Plus\\ConfBase.ini")));
    EXPECT_EQ(um(Principal, "SELECT count(*) FROM CadSenhas"), "0");
    EXPECT_EQ(um(Principal, "SELECT count(*) FROM Usuario"), "1");
}

TEST(Instalacao, SqlDeUmaTabelaParaAtualizacoes)
{
    // The name is looked up without regard to case, and the statement carries the table's own
    // spelling. An unknown name gives an empty text instead of an error.
    EXPECT_TRUE(instalacao::sqlTabela("temas").startsWith("CREATE TABLE \"Temas\""));
    EXPECT_TRUE(instalacao::sqlTabela("ParamLocal").contains("UtilizarBalanca"));
    EXPECT_TRUE(instalacao::sqlTabela("Inexistente").isEmpty());
    teste::Instalacao inst(false);
    const QString arq = inst.raiz() + "/velho.mdb";
    ASSERT_TRUE(instalacao::criaBanco(arq, {instalacao::sqlTabela("CadClientes")}));
    EXPECT_EQ(colunas(arq, "CadClientes").size(), 15u + 1);   // with the row identity
    QString erro;
    // criaBanco only makes new files. Even a table the file lacks is not added to an existing one:
    // the call fails with a message and the file keeps the tables it had.
    EXPECT_FALSE(instalacao::criaBanco(arq, {instalacao::sqlTabela("Temas")}, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(colunas(arq, "Temas").empty());
}

// Mode bits (with setgid) of every folder and file under a folder, the folder itself included.
QMap<QString, int> modos(const QString& raiz)
{
    QMap<QString, int> r;
    struct stat st {};
    if (::stat(QFile::encodeName(raiz).constData(), &st) == 0) r[raiz] = int(st.st_mode & 07777);
    // The System flag brings in dangling links and special files as well. Entries are read with
    // lstat, so a link is reported with its own mode and not with that of its target.
    QDirIterator it(raiz, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (::lstat(QFile::encodeName(f).constData(), &st) == 0) r[f] = int(st.st_mode & 07777);
    }
    return r;
}

// Clears the process's umask while it lives and puts the old one back on leaving the scope, even
// when an ASSERT returns early. With a mask of 022 a file created as 0666 would end up 0644; with
// zero it stays 0666, so tight modes can only come from the installer itself. A child process
// started meanwhile inherits the zero mask.
struct UmaskZero {
    mode_t antes = ::umask(0);
    ~UmaskZero() { ::umask(antes); }
};

TEST(Instalacao, SoDoDonoMesmoComUmaskZero)
{
    teste::Instalacao vazio(false);
    // The root is a folder that does not exist yet, so the mode of the root itself is also the
    // installer's doing.
    const QString raiz = vazio.raiz() + "/nova";
    {
        UmaskZero u;
        instalacao::Opcoes o;
        o.raiz = raiz;
        o.senhaAdmin = "SENHA";
        ASSERT_TRUE(instalacao::cria(o).ok);
        // A write makes and drops the main database's journal; the file keeps its mode.
        caminhos::defineRaiz(raiz);
        ASSERT_TRUE(banco::executa(Principal, "INSERT INTO CadProdutos (Codigo, Produto) VALUES ('1', 'A')"));
        banco::fechaTodos();
    }
    const auto m = modos(raiz);
    // A floor on the number of entries keeps the loop below from passing on an almost empty map.
    EXPECT_GE(m.size(), 10);
    EXPECT_TRUE(m.contains(raiz + "/dosdevices/c:/Talvo-Plus/skins"));
    EXPECT_TRUE(m.contains(raiz + "/diarios")) << "the printer libraries' journals";
    for (auto it = m.begin(); it != m.end(); ++it)
        EXPECT_EQ(it.value(), QFileInfo(it.key()).isDir() ? 0700 : 0600) << it.key().toStdString() << " "
                                                                          << QString::number(it.value(), 8).toStdString();
}

// The rules of the user register, for the first password too: what the installer takes can be
// typed back in the register's box and at the login.
TEST(Instalacao, SenhaComAsRegrasDoCadastro)
{
    struct Caso { QString senha; bool aceita; };
    // Thirteen characters is the longest password taken: the case ending in M has thirteen, the
    // one ending in N fourteen. Small letters and accents are accepted because the rule is applied
    // after the change to capitals.
    const Caso casos[] = {
        {"A", true}, {"ABCDEFGHIJKLM", true}, {QString::fromUtf8("joão"), true}, {"abc 123", true},
        {"ABCDEFGHIJKLMN", false}, {QString("A\tB"), false}, {QString::fromUtf8("Ω"), false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.senha.toStdString());
        EXPECT_EQ(senhaAceita(br::maiusculas(k.senha)), k.aceita);
        teste::Instalacao inst(false);
        instalacao::Opcoes o;
        o.senhaAdmin = k.senha;
        const auto r = instalacao::cria(o);
        EXPECT_EQ(r.ok, k.aceita) << r.mensagem.toStdString();
        if (!k.aceita) {
            EXPECT_TRUE(retrato(inst.raiz()).isEmpty());
        }
    }
    // An empty text is no valid password by the rule. When none is given, cria makes one itself,
    // and that one must pass the same rule.
    EXPECT_FALSE(senhaAceita(""));
    teste::Instalacao inst(false);
    const auto r = instalacao::cria({});
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(senhaAceita(r.senhaAdmin)) << r.senhaAdmin.toStdString();
}

// Runs the real installer as a separate process, to check what cannot be seen by calling cria:
// options, standard input, printed text and exit codes. In these tests 0 means installed, 1 that
// an installation was already there, and 2 that the arguments or the password were refused.
class ProgramaInstalar : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override { teste::garanteAplicacao(); }
    static QString programa() { return QStringLiteral(TALVO_BIN_DIR) + "/talvo-instalar"; }
    // Returns the exit code, or -1 if the program did not start, in which case the two output
    // texts are left untouched. TALVO_ROOT is removed and HOME moved into the temporary folder, so
    // a run without --raiz cannot reach the real installation of whoever runs the tests.
    int roda(const QStringList& args, const QByteArray& entrada, QString* saida, QString* erros)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("TALVO_ROOT");
        env.insert("HOME", dir.path() + "/casa");
        p.setProcessEnvironment(env);
        p.start(programa(), args);
        if (!p.waitForStarted()) return -1;
        p.write(entrada);
        // Closing the channel gives the program an end of input, so it does not wait for more when
        // it reads the password.
        p.closeWriteChannel();
        p.waitForFinished(60000);
        *saida = QString::fromUtf8(p.readAllStandardOutput());
        *erros = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }
};

TEST_F(ProgramaInstalar, CriaComSenhaLidaEDepoisRecusa)
{
    QString out, err;
    const QString raiz = dir.path() + "/loja";
    ASSERT_EQ(roda({"--raiz", raiz, "--senha-stdin", "--chave", "321"}, "minhaSenha\n", &out, &err), 0) << err.toStdString();
    // The password must not be echoed, not even in the capitals in which it is stored.
    EXPECT_FALSE(out.contains("minhaSenha", Qt::CaseInsensitive));
    EXPECT_TRUE(QFileInfo::exists(raiz + "/dosdevices/c:/Talvo-Plus/Base de dados.mdb"));
    QSettings ini(raiz + "/talvo.ini", QSettings::IniFormat);
    EXPECT_EQ(ini.value("ChaveCifra").toString(), "321");

    ASSERT_EQ(roda({"--raiz", raiz}, "", &out, &err), 1);
    EXPECT_TRUE(err.contains(QString::fromUtf8("Nada foi alterado"))) << err.toStdString();
    EXPECT_EQ(roda({"--desconhecida"}, "", &out, &err), 2);
}

TEST_F(ProgramaInstalar, SenhaGeradaMostradaUmaVezEQueFunciona)
{
    QString out, err;
    // With no arguments the root falls under HOME, in .local/share/talvo-plus. The test then
    // points its own path layer there to read what the child made.
    ASSERT_EQ(roda({}, "", &out, &err), 0) << err.toStdString();
    const auto m = QRegularExpression("Senha: ([A-Z0-9]{8})").match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    teste::Instalacao vazio(false);
    caminhos::defineRaiz(dir.path() + "/casa/.local/share/talvo-plus");
    EXPECT_EQ(Criptografa(2, um(Principal, "SELECT Senha FROM CadSenhas")), m.captured(1));
    banco::fechaTodos();
}

TEST_F(ProgramaInstalar, GrupoLeEGravaOBancoPrincipal)
{
    // The test uses its own primary group, because an ordinary user may only give files to a group
    // they belong to.
    const struct group* g = ::getgrgid(::getgid());
    ASSERT_NE(g, nullptr);
    const QString grupo = QString::fromLocal8Bit(g->gr_name);
    const QString raiz = dir.path() + "/loja";
    QString out, err;
    {
        UmaskZero u;
        ASSERT_EQ(roda({"--raiz", raiz, "--grupo", grupo}, "", &out, &err), 0) << err.toStdString();
    }
    const QString talvo = raiz + "/dosdevices/c:/Talvo-Plus";
    struct Esperado { QString caminho; int modo; bool doGrupo; };
    // Mode 0710 lets the group pass through a folder without listing it. The database folder is
    // group-writable because SQLite creates its journal beside the file, and its setgid bit hands
    // the group on to files made there. The local database, ConfBase.ini and the settings stay
    // with the owner.
    const Esperado esperados[] = {
        {raiz, 0710, true}, {raiz + "/dosdevices", 0710, true}, {raiz + "/dosdevices/c:", 0710, true},
        {talvo, 02770, true}, {talvo + "/Base de dados.mdb", 0660, true},
        {talvo + "/BaseLocal.mdb", 0600, false}, {talvo + "/ConfBase.ini", 0600, false},
        {talvo + "/skins", 0700, false}, {raiz + "/talvo.ini", 0600, false},
        {raiz + "/diarios", 02770, true},   // the journals of the printers, shared as the database is
    };
    const auto m = modos(raiz);
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.caminho.toStdString());
        ASSERT_TRUE(m.contains(e.caminho));
        EXPECT_EQ(QString::number(m[e.caminho], 8), QString::number(e.modo, 8));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(e.caminho).constData(), &st), 0);
        if (e.doGrupo) {
            EXPECT_EQ(st.st_gid, g->gr_gid);
        }
    }
    // A group that does not exist: nothing is made.
    const QString outra = dir.path() + "/outra";
    EXPECT_EQ(roda({"--raiz", outra, "--grupo", "grupo-que-nao-existe-talvo"}, "", &out, &err), 2);
    EXPECT_TRUE(err.contains("grupo-que-nao-existe-talvo")) << err.toStdString();
    EXPECT_TRUE(retrato(outra).isEmpty());
}

TEST_F(ProgramaInstalar, SenhaForaDasRegrasRecusada)
{
    QString out, err;
    const QString raiz = dir.path() + "/loja";
    EXPECT_EQ(roda({"--raiz", raiz, "--senha-stdin"}, "ABCDEFGHIJKLMN\n", &out, &err), 2);
    EXPECT_TRUE(err.contains("13")) << err.toStdString();
    EXPECT_TRUE(retrato(raiz).isEmpty());
    // The same root is used again with a password one letter shorter, so this also shows that the
    // refusal left nothing behind that would block a later installation.
    EXPECT_EQ(roda({"--raiz", raiz, "--senha-stdin"}, "ABCDEFGHIJKLM\n", &out, &err), 0) << err.toStdString();
}

// What a root holds after an installer was killed: "nada" (no installation: no key file, and no
// installation file beyond what the staging folder's record lets the next run remove) or
// "completa" (every part there, readable, owner-only). Anything else is reported.
QString estado(const QString& raiz)
{
    const QString talvo = raiz + "/dosdevices/c:/Talvo-Plus";
    const QString ini = raiz + "/talvo.ini";
    const QStringList partes = {talvo + "/ConfBase.ini", talvo + "/Base de dados.mdb", talvo + "/BaseLocal.mdb",
                                talvo + "/skins"};
    // The settings file is the mark of a finished installation. Without it, a part already in its
    // final place is accepted only if the pending folder still holds its record of moves;
    // otherwise the next run would take that part for someone's installation and refuse.
    if (!QFileInfo::exists(ini)) {
        const bool pendente = QFileInfo::exists(raiz + "/" + instalacao::PastaPendente + "/movimentos");
        for (const QString& p : partes)
            if (QFileInfo::exists(p) && !pendente) return "meia: " + p + " sem a chave";
        return "nada";
    }
    for (const QString& p : partes + QStringList{ini}) {
        if (!QFileInfo::exists(p)) return "meia: falta " + p;
        const int modo = modos(p).value(p);
        if (modo != (QFileInfo(p).isDir() ? 0700 : 0600)) return "meia: modo " + QString::number(modo, 8) + " de " + p;
    }
    QSettings s(ini, QSettings::IniFormat);
    const QString chave = s.value("ChaveCifra").toString();
    // The key and the deciphered password expected here are those the kill test passes to the
    // installer, so the two functions must be changed together.
    if (chave != "321" || s.value("AvisoPropriedade").toString().isEmpty()) return "meia: talvo.ini incompleto";
    QFile cb(partes[0]);
    if (!cb.open(QIODevice::ReadOnly) || cb.readAll() != "C:\\Talvo-Plus\\Base de dados.mdb\r\n") return "meia: ConfBase.ini";
    if (QDir(partes[3]).entryList({"*.skn"}, QDir::Files).size() < 3) return "meia: skins";
    QString r = "completa";
    {
        // A connection of its own, opened read-only, keeps this check from altering the file or
        // leaving one of the program's shared connections open on it.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "estado");
        db.setDatabaseName(partes[1]);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        QSqlQuery q(db);
        // The main file has 150 numbered tables and the thirteen listed in esperadas, so 160 is a
        // floor that a half-filled database would miss.
        if (!db.open() || !q.exec("SELECT Senha FROM CadSenhas") || !q.next()
            || CifraTexto(chave, q.value(0).toString(), 2) != "SEGREDO")
            r = "meia: administrador";
        else if (!q.exec("SELECT count(*) FROM sqlite_master WHERE type = 'table'") || !q.next() || q.value(0).toInt() < 160)
            r = "meia: tabelas";
        // The query is emptied and the database handle goes out of scope before removeDatabase,
        // because Qt requires that nothing still uses a connection when it is removed.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase("estado");
    return r;
}

TEST_F(ProgramaInstalar, MortoEmQualquerPontoDeixaNadaOuTudo)
{
    // How long a whole run takes here, to spread the kills over it.
    QElapsedTimer t;
    t.start();
    QString out, err;
    ASSERT_EQ(roda({"--raiz", dir.path() + "/medida", "--senha-stdin", "--chave", "321"}, "segredo\n", &out, &err), 0)
        << err.toStdString();
    // At least 20 ms is assumed, so that the waits still differ from one another when the measured
    // run was very quick.
    const qint64 duracao = std::max<qint64>(t.elapsed(), 20);
    std::map<QString, int> vistos;
    int mortos = 0;
    const int pontos = 60;
    for (int i = 0; i < pontos; ++i) {
        const QString raiz = dir.path() + QStringLiteral("/r%1").arg(i);
        // Spread over one measured run; the last ones let it finish, however loaded the machine.
        const int espera = i >= pontos - 10 ? 60000 : int(duracao * i / (pontos - 10));
        SCOPED_TRACE(QStringLiteral("morto após %1 ms").arg(espera).toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("TALVO_ROOT");
        p.setProcessEnvironment(env);
        {
            UmaskZero u;   // what it makes must be owner-only even half-way
            p.start(programa(), {"--raiz", raiz, "--senha-stdin", "--chave", "321"});
            ASSERT_TRUE(p.waitForStarted());
        }
        p.write("segredo\n");
        p.closeWriteChannel();
        // A wait that runs out means the installer is still working. SIGKILL cannot be caught, so
        // it gets no chance to tidy up, much as in a power cut.
        if (!p.waitForFinished(espera)) {
            p.kill();   // SIGKILL
            p.waitForFinished(10000);
            ++mortos;
        }
        if (QFileInfo::exists(raiz + "/" + instalacao::PastaPendente)) ++vistos["sobra"];
        // The state is taken before the second run, which would repair it. It also decides the
        // exit code expected next: 1 if the installation was complete, 0 if the run had to make
        // it.
        const QString antes = estado(raiz);
        ++vistos[antes.startsWith("meia") ? "meia" : antes];
        EXPECT_TRUE(antes == "nada" || antes == "completa") << antes.toStdString();
        // The next run finishes the job, or says there is an installation already.
        const int codigo = roda({"--raiz", raiz, "--senha-stdin", "--chave", "321"}, "segredo\n", &out, &err);
        EXPECT_EQ(codigo, antes == "completa" ? 1 : 0) << antes.toStdString() << " " << err.toStdString();
        EXPECT_EQ(estado(raiz), "completa");
        EXPECT_FALSE(QFileInfo::exists(raiz + "/" + instalacao::PastaPendente)) << "the leftover is cleaned";
        if (HasFailure()) break;
    }
    // These counts guard the test itself: if every kill fell before the work began or after it
    // ended, the loop would pass without having tried an interrupted installation.
    EXPECT_GT(vistos["nada"], 0);
    EXPECT_GT(vistos["completa"], 0);
    EXPECT_GT(vistos["sobra"], 0) << "some kills fell while it was making the installation";
    // How many kills land mid-run depends on the machine's load; some must.
    EXPECT_GT(mortos, 0);
}

} // namespace
