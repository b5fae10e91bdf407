/*
 * Keeps the database schema as data and derives the SQL that creates, indexes and extends the
 * tables from it. The list is built by monta on the first call to tabelas and kept for the rest of
 * the run, so pointers from tabela and coluna into it stay good. The sql functions only return
 * text; atualiza and criaTabela run it through banco::executa and drop its result. A column added
 * to a table that already exists in the field must be named twice, among its columns and in its
 * atualizacao list, or older files never get it.
 */
#include "Esquema.h"
#include "Banco.h"

namespace esquema {
namespace {

Coluna tx(const char* nome, int largura = 0) { return {QString::fromLatin1(nome), QStringLiteral("TEXT"), largura}; }
// The type goes word for word into the SQL, so it can carry a constraint, as the key of Duplicatas
// does.
Coluna de(const char* nome, const char* tipo) { return {QString::fromLatin1(nome), QString::fromLatin1(tipo), 0}; }

// Shared by the local "venda" and the 150 numbered tables, so a change here alters 151 tables, but
// only in new files: none of them has an upgrade list.
std::vector<Coluna> colunasVenda()
{
    return {tx("Codigo"), tx("Produto"), de("qde", "REAL"), de("pv", "CURRENCY"), de("pc", "CURRENCY"),
            de("Valor", "CURRENCY"), de("desconto", "REAL"), tx("ICMS")};
}

// Returned by value, so monta can extend its copy for one table without touching the other.
std::vector<Coluna> colunasCliente()
{
    return {tx("Codigo", 5), tx("Nome", 50), tx("Nascimento", 15), tx("RG", 20), tx("CPF", 20),
            tx("Endereco", 50), tx("Bairro", 30), tx("CEP", 15), tx("Estado", 30), tx("Telefone", 15),
            tx("Celular", 15), tx("Email", 50), tx("Observacao")};
}

// Every name in a table's last list must also be one of its columns, because atualiza dereferences
// what coluna returns without a check.
std::vector<Tabela> monta()
{
    const Base P = Base::Principal, L = Base::Local;
    std::vector<Tabela> t;
    t.push_back({P, QStringLiteral("CadProdutos"),
                 {tx("Codigo", 20), tx("Produto", 47), de("CM", "CURRENCY"), de("MARGEM", "REAL"), de("PV", "CURRENCY"),
                  tx("ICMS"), de("EM", "REAL"), de("EMax", "INTEGER"), de("QE", "REAL"), de("validade", "DATE"),
                  tx("UnidMedida", 2), de("Balanca", "BIT"), de("dtUltVenda", "DATE"), de("dtAltPreco", "DATE")},
                 {QStringLiteral("UnidMedida"), QStringLiteral("EMax"), QStringLiteral("Balanca")}});
    auto cli = colunasCliente();
    // Pushed before CIDADE and Foto are appended below: suppliers keep 13 columns, clients get 15.
    t.push_back({P, QStringLiteral("CadFornecedor"), cli, {}});
    cli.push_back(tx("CIDADE", 30));
    cli.push_back(tx("Foto"));
    t.push_back({P, QStringLiteral("CadClientes"), cli, {}});
    t.push_back({P, QStringLiteral("EntraProd"),
                 {tx("codigo"), tx("descricao"), de("custo", "CURRENCY"), de("Venda", "CURRENCY"), de("Margem", "REAL"),
                  de("Qde", "REAL"), de("validade", "DATE")}, {}});
    t.push_back({P, QStringLiteral("MovProd"),
                 {de("NumVenda", "INTEGER"), de("hora", "TIME"), de("DT_BASE", "DATE"), tx("Produto"), de("PV", "CURRENCY"),
                  de("Quantid", "REAL"), de("Valor", "CURRENCY"), tx("Codigo"), de("PC", "CURRENCY"), tx("Tipo"),
                  de("desconto", "REAL"), tx("TP_VENDA"), tx("TP_PAGAM"), tx("CD_OPER"), tx("CodCli", 5)},
                 {QStringLiteral("CodCli")}});
    // ADD COLUMN appends, so CodCli is the ninth column in a new file but comes at the end in an
    // upgraded one. Address columns by name, not by position.
    t.push_back({P, QStringLiteral("MovCaixa"),
                 {de("NumVenda", "INTEGER"), de("Data", "DATE"), de("hora", "TIME"), tx("tipo"), tx("tipVenda"),
                  tx("tipPagam"), de("Valor", "CURRENCY"), tx("CD_OPER", 2), tx("CodCli", 5), tx("Situacao"),
                  tx("Documento"), tx("Verifica")},
                 {QStringLiteral("CodCli")}});
    t.push_back({P, QStringLiteral("OpeCaixa"), {tx("CD_OPER", 2), tx("NOME")}, {}});
    t.push_back({P, QStringLiteral("CadSenhas"), {tx("usuario", 20), tx("Senha"), tx("tipo")}, {}});
    t.push_back({P, QStringLiteral("Usuario"),
                 {tx("nome", 50), tx("filial", 50), tx("cnpj", 50), tx("inscriEstad", 50), tx("RazSocial", 50),
                  tx("endereco", 50), tx("Bairro", 50), tx("cidade", 30), tx("cep"), tx("estado", 2), tx("ddd", 3),
                  tx("tel", 10), tx("fax", 10), tx("mens1", 50), tx("mens2", 50), tx("mens3", 50), de("Data", "DATE")}, {}});
    t.push_back({P, QStringLiteral("Configuracao"), {de("TipoBalanca", "INTEGER")}, {}});
    // Brings its own rowid key, so cria gives it no ColunaIdentidade.
    t.push_back({P, QStringLiteral("Duplicatas"),
                 {de("Codigo", "INTEGER PRIMARY KEY AUTOINCREMENT"), tx("Descricao"), tx("Documento"), de("Emissao", "DATE"),
                  de("Vencimento", "DATE"), de("Pagamento", "DATE"), de("Juros", "CURRENCY"), de("Desconto", "CURRENCY"),
                  de("Valor", "CURRENCY"), tx("Situacao")}, {}});
    t.push_back({P, QStringLiteral("Temas"), {tx("Arquivo", 50)}, {}});
    // The identity of each open sale recorded, written with the sale's rows: a walk-in sale left
    // in a workstation's local file is recorded once (UltimaLinha: its last row recorded).
    t.push_back({P, QStringLiteral("VendasRegistradas"),
                 {tx("Identidade", 32), de("NumVenda", "INTEGER"), de("UltimaLinha", "INTEGER")}, {}});
    auto mesa = colunasVenda();
    for (const char* c : {"grupo", "labor", "TP_PROD", "Situacao"}) mesa.push_back(tx(c));
    // Padded to three digits: 7 becomes "007". SQLite accepts a name that starts with a digit only
    // when it is quoted.
    for (int i = 1; i <= 150; ++i) t.push_back({P, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), mesa, {}});

    t.push_back({L, QStringLiteral("ParamLocal"),
                 {tx("LOCALCUPOM"), tx("TamanhoFonte", 5), tx("TotEspacoCupom", 5), tx("NomeFiscal"), tx("Fiscal"),
                  tx("GavetaDin"), tx("LocalGaveta", 30), de("UtilizarBalanca", "BIT"), tx("Porta", 5),
                  tx("Velocidade", 5), tx("DataBits", 5), tx("StopBits", 5), tx("LogoMarca")},
                 {QStringLiteral("UtilizarBalanca"), QStringLiteral("Porta"), QStringLiteral("Velocidade"),
                  QStringLiteral("DataBits"), QStringLiteral("StopBits"), QStringLiteral("TamanhoFonte"),
                  QStringLiteral("TotEspacoCupom"), QStringLiteral("LocalGaveta")}});
    // Has the 8 common columns only; the four appended to the numbered tables (grupo, labor,
    // TP_PROD, Situacao) do not exist here.
    t.push_back({L, QStringLiteral("venda"), colunasVenda(), {}});
    // The identity of the walk-in sale in "venda" (one row), renewed when a closing empties it.
    t.push_back({L, QStringLiteral("IdentidadeVenda"), {tx("Identidade", 32)}, {}});
    // The period report's scratch rows: each workstation builds its own, so two reports never mix.
    t.push_back({L, QStringLiteral("RelVendas"),
                 {de("NumVenda", "INTEGER"), tx("Codigo", 20), de("Qde", "REAL"), de("Valor", "CURRENCY"),
                  tx("Produto", 50), tx("Tipo", 15)}, {}});
    return t;
}

using banco::aspas;

// Text compares without regard to case in every table.
QString declarado(const Coluna& c, bool comLargura)
{
    QString s = c.tipo;
    // With widths, a TEXT column of 50 gives "TEXT (50) COLLATE NOCASE"; without them, or with
    // width 0, "TEXT COLLATE NOCASE". SQLite's own NOCASE folds only A to Z, so accented capitals
    // and small letters still differ.
    if (c.tipo == QLatin1String("TEXT")) {
        if (comLargura && c.largura > 0) s += QStringLiteral(" (%1)").arg(c.largura);
        s += QStringLiteral(" COLLATE NOCASE");
    }
    return s;
}

// For OpeCaixa without widths, and leaving out the quotes: CREATE TABLE OpeCaixa (CD_OPER TEXT
// COLLATE NOCASE, NOME TEXT COLLATE NOCASE, _Id INTEGER PRIMARY KEY AUTOINCREMENT).
QString cria(const Tabela& t, bool comLarguras)
{
    QString s = QStringLiteral("CREATE TABLE ") + aspas(t.nome) + QStringLiteral(" (");
    for (size_t i = 0; i < t.colunas.size(); ++i) {
        if (i) s += QStringLiteral(", ");
        s += aspas(t.colunas[i].nome) + u' ' + declarado(t.colunas[i], comLarguras);
    }
    // A table can have only one primary key, hence the test. The leading comma relies on at least
    // one column before it.
    if (!t.temChave())
        s += QStringLiteral(", ") + aspas(QString::fromLatin1(ColunaIdentidade)) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    return s + u')';
}

} // namespace

// The pointer leads into this table's own vector: it dies with the table or when colunas grows.
const Coluna* Tabela::coluna(const QString& n) const
{
    for (const Coluna& c : colunas)
        if (c.nome.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

bool Tabela::temChave() const
{
    // A prefix test, so the key counts with or without AUTOINCREMENT after it. It is
    // case-sensitive: declare the type in capitals.
    for (const Coluna& c : colunas)
        if (c.tipo.startsWith(QLatin1String("INTEGER PRIMARY KEY"))) return true;
    return false;
}

const std::vector<Tabela>& tabelas()
{
    static const std::vector<Tabela> t = monta();
    return t;
}

const std::vector<Indice>& indices()
{
    // Entries without a fourth value are not unique. A unique index takes the column's NOCASE, so
    // product codes "ab1" and "AB1" collide, and a second row with the same sale identity is
    // refused.
    static const std::vector<Indice> i = {
        {QStringLiteral("CadProdutos_Codigo"), QStringLiteral("CadProdutos"), QStringLiteral("Codigo"), true},
        {QStringLiteral("CadProdutos_Produto"), QStringLiteral("CadProdutos"), QStringLiteral("Produto")},
        {QStringLiteral("MovCaixa_NumVenda"), QStringLiteral("MovCaixa"), QStringLiteral("NumVenda")},
        {QStringLiteral("MovCaixa_Data"), QStringLiteral("MovCaixa"), QStringLiteral("Data")},
        {QStringLiteral("MovCaixa_CodCli"), QStringLiteral("MovCaixa"), QStringLiteral("CodCli")},
        {QStringLiteral("MovProd_NumVenda"), QStringLiteral("MovProd"), QStringLiteral("NumVenda")},
        {QStringLiteral("MovProd_DT_BASE"), QStringLiteral("MovProd"), QStringLiteral("DT_BASE")},
        {QStringLiteral("MovProd_Codigo"), QStringLiteral("MovProd"), QStringLiteral("Codigo")},
        {QStringLiteral("CadClientes_Codigo"), QStringLiteral("CadClientes"), QStringLiteral("Codigo")},
        {QStringLiteral("CadClientes_Nome"), QStringLiteral("CadClientes"), QStringLiteral("Nome")},
        {QStringLiteral("Duplicatas_Vencimento"), QStringLiteral("Duplicatas"), QStringLiteral("Vencimento")},
        {QStringLiteral("VendasRegistradas_Identidade"), QStringLiteral("VendasRegistradas"), QStringLiteral("Identidade"), true},
    };
    return i;
}

// Also the test of whether a table is ours: garanteIdentidade rebuilds only tables found here.
const Tabela* tabela(const QString& nome)
{
    for (const Tabela& t : tabelas())
        if (t.nome.compare(nome, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// These are fixed paths. The main file in use may be elsewhere, which is why atualizaBancos is
// given its path.
QString caminho(Base b)
{
    return QString::fromLatin1(b == Base::Local ? banco::CaminhoLocal : banco::CaminhoPrincipal);
}

// Both forms store alike: SQLite gives "TEXT (50)" the same affinity as "TEXT".
QString sqlCria(const Tabela& t) { return cria(t, false); }
QString sqlCriaComLarguras(const Tabela& t) { return cria(t, true); }

// For Porta in schema "local", quotes left out: ALTER TABLE local.ParamLocal ADD COLUMN Porta TEXT
// (5) COLLATE NOCASE. No default is given, so existing rows read NULL there. SQLite refuses to add
// a PRIMARY KEY column this way, so a key must never be in an upgrade list.
QString sqlAdiciona(const Tabela& t, const Coluna& c, const QString& noEsquema)
{
    const QString tabela = noEsquema.isEmpty() ? aspas(t.nome) : aspas(noEsquema) + u'.' + aspas(t.nome);
    return QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" ADD COLUMN ") + aspas(c.nome) + u' '
           + declarado(c, true);
}

// Without IF NOT EXISTS, this statement fails where the index is already present; criaTabela
// counts on that being harmless.
QString sqlIndice(const Indice& i)
{
    return QStringLiteral("CREATE ") + (i.unico ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ")
           + aspas(i.nome) + QStringLiteral(" ON ") + aspas(i.tabela) + QStringLiteral(" (") + aspas(i.coluna) + u')';
}

QStringList atualiza(Base b, const QString& caminho)
{
    QStringList falhas;
    // The local file attached to the main connection is schema "local": its names are qualified,
    // so an older main file's table of the same name is never the one altered.
    const QString noEsquema = banco::esquema(caminho);
    for (const Tabela& t : tabelas()) {
        if (t.base != b || t.atualizacao.isEmpty()) continue;
        // Reads the file anew at each call, so the same test serves before and after the changes.
        // The result keeps the order of atualizacao.
        auto faltam = [&] {
            const QStringList tem = banco::colunas(caminho, t.nome);
            QStringList f;
            for (const QString& c : t.atualizacao)
                if (!tem.contains(c, Qt::CaseInsensitive)) f << c;
            return f;
        };
        const QStringList antes = faltam();
        if (antes.isEmpty()) continue;
        // A failure (another workstation added it first, a view, a lock) is judged by what is
        // still missing afterwards.
        for (const QString& c : antes) (void)banco::executa(caminho, sqlAdiciona(t, *t.coluna(c), noEsquema));
        // If another workstation added Porta after the first look, the ALTER here fails, yet Porta
        // is now found and nothing is reported.
        const QStringList depois = faltam();
        if (!depois.isEmpty())
            falhas << QStringLiteral("Não foi possível atualizar a estrutura da tabela %1 (%2 %3).")
                          .arg(t.nome, depois.size() == 1 ? QStringLiteral("coluna") : QStringLiteral("colunas"),
                               depois.join(QStringLiteral(", ")));
    }
    return falhas;
}

QStringList atualizaBancos(const QString& caminhoPrincipal)
{
    // The + puts the local file's messages first, but C++ does not fix which call runs first, so
    // neither upgrade may depend on the other.
    return atualiza(Base::Local, QString::fromLatin1(banco::CaminhoLocal)) + atualiza(Base::Principal, caminhoPrincipal);
}

void criaTabela(const QString& nome, const QString& caminho)
{
    // An unknown name does nothing and gives no sign of it.
    const Tabela* t = tabela(nome);
    if (!t) return;
    (void)banco::executa(caminho, sqlCriaComLarguras(*t));
    // Runs after the CREATE TABLE, since an index needs its table. If the table was already there,
    // its missing indexes are still tried.
    for (const Indice& i : indices())
        if (i.tabela.compare(t->nome, Qt::CaseInsensitive) == 0) (void)banco::executa(caminho, sqlIndice(i));
    (void)atualiza(t->base, caminho);
}

} // namespace esquema
