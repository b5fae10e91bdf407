#include "Instalacao.h"
#include "Banco.h"
#include "Criptografia.h"
#include "platform/Caminhos.h"
#include "platform/CodePage.h"
#include "platform/TextoBR.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>

#include <vector>

namespace instalacao {
namespace {

const QString CaminhoPrincipal = QStringLiteral("C:\\Talvo-Plus\\Base de dados.mdb");
const QString CaminhoConfBase = QStringLiteral("C:\\Talvo-Plus\\ConfBase.ini");

// Column lists: name and declared type; text columns compare without regard to case.
struct Col { const char* nome; const char* tipo; };
const char* const T = "TEXT COLLATE NOCASE";

QString tabela(const QString& nome, const std::vector<Col>& cols)
{
    QString s = QStringLiteral("CREATE TABLE \"") + nome + QStringLiteral("\" (");
    for (size_t i = 0; i < cols.size(); ++i) {
        if (i) s += QStringLiteral(", ");
        s += u'"' + QString::fromLatin1(cols[i].nome) + QStringLiteral("\" ") + QString::fromLatin1(cols[i].tipo);
    }
    return s + u')';
}

std::vector<Col> colunasVenda()
{
    return {{"Codigo", T}, {"Produto", T}, {"qde", "REAL"}, {"pv", "CURRENCY"}, {"pc", "CURRENCY"},
            {"Valor", "CURRENCY"}, {"desconto", "REAL"}, {"ICMS", T}};
}

std::vector<Col> colunasCliente()
{
    return {{"Codigo", T}, {"Nome", T}, {"Nascimento", T}, {"RG", T}, {"CPF", T}, {"Endereco", T},
            {"Bairro", T}, {"CEP", T}, {"Estado", T}, {"Telefone", T}, {"Celular", T}, {"Email", T},
            {"Observacao", T}};
}

std::vector<std::pair<QString, Passo>>& passos()
{
    static std::vector<std::pair<QString, Passo>> p;
    return p;
}

// The root of the installation being made, for caminhos::local, restored afterwards.
struct RaizTemporaria {
    QString anterior;
    bool trocou = false;
    explicit RaizTemporaria(const QString& r)
    {
        if (r.isEmpty() || QDir::cleanPath(r) == caminhos::raiz()) return;
        anterior = caminhos::raiz();
        caminhos::defineRaiz(r);
        trocou = true;
    }
    ~RaizTemporaria()
    {
        if (trocou) caminhos::defineRaiz(anterior);
    }
};

QString aleatorio(const QString& alfabeto, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += alfabeto[int(QRandomGenerator::system()->bounded(quint32(alfabeto.size())))];
    return s;
}

bool escreveConfBase(const QString& arquivo, QString* erro)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *erro = QStringLiteral("Não foi possível criar ") + arquivo + QStringLiteral(": ") + f.errorString();
        return false;
    }
    // Read back as the first line by the program: the main database's Windows path, CRLF.
    f.write(cp1252::codifica(CaminhoPrincipal) + "\r\n");
    f.close();
    return f.error() == QFile::NoError;
}

} // namespace

QStringList sqlBancoPrincipal()
{
    QStringList s;
    s << tabela(QStringLiteral("CadProdutos"),
                {{"Codigo", T}, {"Produto", T}, {"CM", "CURRENCY"}, {"MARGEM", "REAL"}, {"PV", "CURRENCY"},
                 {"ICMS", T}, {"EM", "REAL"}, {"EMax", "INTEGER"}, {"QE", "REAL"}, {"validade", "DATE"},
                 {"UnidMedida", T}, {"Balanca", "BIT"}, {"dtUltVenda", "DATE"}, {"dtAltPreco", "DATE"}});
    auto cli = colunasCliente();
    s << tabela(QStringLiteral("CadFornecedor"), cli);
    cli.push_back({"CIDADE", T});
    cli.push_back({"Foto", T});
    s << tabela(QStringLiteral("CadClientes"), cli);
    s << tabela(QStringLiteral("EntraProd"),
                {{"codigo", T}, {"descricao", T}, {"custo", "CURRENCY"}, {"Venda", "CURRENCY"}, {"Margem", "REAL"},
                 {"Qde", "REAL"}, {"validade", "DATE"}});
    s << tabela(QStringLiteral("MovProd"),
                {{"NumVenda", "INTEGER"}, {"hora", "TIME"}, {"DT_BASE", "DATE"}, {"Produto", T}, {"PV", "CURRENCY"},
                 {"Quantid", "REAL"}, {"Valor", "CURRENCY"}, {"Codigo", T}, {"PC", "CURRENCY"}, {"Tipo", T},
                 {"desconto", "REAL"}, {"TP_VENDA", T}, {"TP_PAGAM", T}, {"CD_OPER", T}, {"CodCli", T}});
    s << tabela(QStringLiteral("MovCaixa"),
                {{"NumVenda", "INTEGER"}, {"Data", "DATE"}, {"hora", "TIME"}, {"tipo", T}, {"tipVenda", T},
                 {"tipPagam", T}, {"Valor", "CURRENCY"}, {"CD_OPER", T}, {"CodCli", T}, {"Situacao", T},
                 {"Documento", T}, {"Verifica", T}});
    s << tabela(QStringLiteral("OpeCaixa"), {{"CD_OPER", T}, {"NOME", T}});
    s << tabela(QStringLiteral("CadSenhas"), {{"usuario", T}, {"Senha", T}, {"tipo", T}});
    s << tabela(QStringLiteral("Usuario"),
                {{"nome", T}, {"filial", T}, {"cnpj", T}, {"inscriEstad", T}, {"RazSocial", T}, {"endereco", T},
                 {"Bairro", T}, {"cidade", T}, {"cep", T}, {"estado", T}, {"ddd", T}, {"tel", T}, {"fax", T},
                 {"mens1", T}, {"mens2", T}, {"mens3", T}, {"Data", "DATE"}});
    s << tabela(QStringLiteral("Configuracao"), {{"TipoBalanca", "INTEGER"}});
    s << tabela(QStringLiteral("Duplicatas"),
                {{"Codigo", "INTEGER PRIMARY KEY"}, {"Descricao", T}, {"Documento", T}, {"Emissao", "DATE"},
                 {"Vencimento", "DATE"}, {"Pagamento", "DATE"}, {"Juros", "CURRENCY"}, {"Desconto", "CURRENCY"},
                 {"Valor", "CURRENCY"}, {"Situacao", T}});
    s << tabela(QStringLiteral("RelVendas"),
                {{"NumVenda", "INTEGER"}, {"Codigo", T}, {"Qde", "REAL"}, {"Valor", "CURRENCY"}, {"Produto", T},
                 {"Tipo", T}});
    s << tabela(QStringLiteral("Temas"), {{"Arquivo", T}});
    auto mesa = colunasVenda();
    for (const char* c : {"grupo", "labor", "TP_PROD", "Situacao"}) mesa.push_back({c, T});
    for (int i = 1; i <= 150; ++i) s << tabela(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), mesa);

    s << QStringLiteral("CREATE UNIQUE INDEX \"CadProdutos_Codigo\" ON \"CadProdutos\" (\"Codigo\")")
      << QStringLiteral("CREATE INDEX \"CadProdutos_Produto\" ON \"CadProdutos\" (\"Produto\")")
      << QStringLiteral("CREATE INDEX \"MovCaixa_NumVenda\" ON \"MovCaixa\" (\"NumVenda\")")
      << QStringLiteral("CREATE INDEX \"MovCaixa_Data\" ON \"MovCaixa\" (\"Data\")")
      << QStringLiteral("CREATE INDEX \"MovCaixa_CodCli\" ON \"MovCaixa\" (\"CodCli\")")
      << QStringLiteral("CREATE INDEX \"MovProd_NumVenda\" ON \"MovProd\" (\"NumVenda\")")
      << QStringLiteral("CREATE INDEX \"MovProd_DT_BASE\" ON \"MovProd\" (\"DT_BASE\")")
      << QStringLiteral("CREATE INDEX \"MovProd_Codigo\" ON \"MovProd\" (\"Codigo\")")
      << QStringLiteral("CREATE INDEX \"CadClientes_Codigo\" ON \"CadClientes\" (\"Codigo\")")
      << QStringLiteral("CREATE INDEX \"CadClientes_Nome\" ON \"CadClientes\" (\"Nome\")")
      << QStringLiteral("CREATE INDEX \"Duplicatas_Vencimento\" ON \"Duplicatas\" (\"Vencimento\")");

    // The single rows: store data left blank (the first login's backup sees an empty Data),
    // price labels on the scale, and the skin row as the skin chooser creates it.
    s << QStringLiteral("INSERT INTO \"Usuario\" (nome, filial, cnpj, inscriEstad, RazSocial, endereco, Bairro, cidade, "
                        "cep, estado, ddd, tel, fax, mens1, mens2, mens3, Data) "
                        "VALUES ('', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', NULL)")
      << QStringLiteral("INSERT INTO \"Configuracao\" (TipoBalanca) VALUES (1)")
      << QStringLiteral("INSERT INTO \"Temas\" (Arquivo) VALUES ('C:')");
    return s;
}

QStringList sqlBancoLocal()
{
    QStringList s;
    s << tabela(QStringLiteral("ParamLocal"),
                {{"LOCALCUPOM", T}, {"TamanhoFonte", T}, {"TotEspacoCupom", T}, {"NomeFiscal", T}, {"Fiscal", T},
                 {"GavetaDin", T}, {"LocalGaveta", T}, {"UtilizarBalanca", "BIT"}, {"Porta", T}, {"Velocidade", T},
                 {"DataBits", T}, {"StopBits", T}, {"LogoMarca", T}});
    s << tabela(QStringLiteral("venda"), colunasVenda());
    // No printing, no fiscal printer, no drawer, no scale until the settings window says otherwise.
    s << QString::fromUtf8("INSERT INTO \"ParamLocal\" (LOCALCUPOM, TamanhoFonte, TotEspacoCupom, NomeFiscal, Fiscal, "
                           "GavetaDin, LocalGaveta, UtilizarBalanca, Porta, Velocidade, DataBits, StopBits, LogoMarca) "
                           "VALUES ('SEM', '10', '5', 'NÃO', 'NÃO', 'NÃO', '', 0, 'COM1', '9600', '8', '1', '')");
    return s;
}

QString sqlTabela(const QString& nome)
{
    const QString inicio = QStringLiteral("CREATE TABLE \"") + nome + QStringLiteral("\" (");
    for (const QStringList& l : {sqlBancoPrincipal(), sqlBancoLocal()})
        for (const QString& s : l)
            if (s.startsWith(inicio, Qt::CaseInsensitive)) return s;
    return QString();
}

bool criaBanco(const QString& caminhoLinux, const QStringList& sql, QString* erro)
{
    auto falha = [&](const QString& m) {
        if (erro) *erro = m;
        return false;
    };
    if (QFileInfo::exists(caminhoLinux)) return falha(QStringLiteral("O arquivo já existe: ") + caminhoLinux);
    if (!QDir().mkpath(QFileInfo(caminhoLinux).absolutePath()))
        return falha(QStringLiteral("Não foi possível criar a pasta de ") + caminhoLinux);
    {
        // An empty file is an empty database; NewOnly never replaces one that appeared meanwhile.
        QFile f(caminhoLinux);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return falha(QStringLiteral("Não foi possível criar ") + caminhoLinux + QStringLiteral(": ") + f.errorString());
    }
    QSqlDatabase db;
    Erro e;
    bool ok = banco::abre(caminhoLinux, &db, &e);
    if (ok) ok = banco::executa(db, QStringLiteral("BEGIN"), {}, &e);
    for (int i = 0; ok && i < sql.size(); ++i) ok = banco::executa(db, sql[i], {}, &e);
    if (ok) ok = banco::executa(db, QStringLiteral("COMMIT"), {}, &e);
    db = QSqlDatabase();
    banco::fecha(caminhoLinux);
    if (!ok) {
        QFile::remove(caminhoLinux);
        return falha(QStringLiteral("Erro ao criar o banco de dados ") + caminhoLinux + QStringLiteral(": ") + e.descricao);
    }
    return true;
}

QString arquivoConfiguracoes() { return caminhos::raiz() + QStringLiteral("/talvo.ini"); }

QString configuracao(const QString& chave, const QString& padrao)
{
    const QString arq = arquivoConfiguracoes();
    if (!QFileInfo::exists(arq)) return padrao;
    QSettings s(arq, QSettings::IniFormat);
    return s.value(chave, padrao).toString();
}

void registraPasso(const QString& nome, Passo p) { passos().emplace_back(nome, std::move(p)); }

Resultado cria(const Opcoes& o)
{
    Resultado r;
    RaizTemporaria raiz(o.raiz);
    const QString pastaRaiz = caminhos::raiz();
    const QString confBase = caminhos::local(CaminhoConfBase);
    const QString principal = caminhos::local(CaminhoPrincipal);
    const QString local = caminhos::local(QString::fromLatin1(banco::CaminhoLocal));
    const QString ini = arquivoConfiguracoes();

    QStringList existentes;
    for (const QString& f : o.somenteBancos ? QStringList{principal, local} : QStringList{confBase, principal, local, ini})
        if (QFileInfo::exists(f)) existentes << f;
    if (!existentes.isEmpty()) {
        r.jaExistia = true;
        r.mensagem = QStringLiteral("Já existe uma instalação em ") + pastaRaiz
                     + QStringLiteral(" (") + existentes.join(QStringLiteral(", "))
                     + QStringLiteral("). Nada foi alterado.");
        return r;
    }

    QString chave = o.chaveCifra;
    if (chave.isEmpty()) chave = aleatorio(QStringLiteral("0123456789"), 3);
    static const QRegularExpression tresDigitos(QStringLiteral("^[0-9]{3}$"));
    if (!tresDigitos.match(chave).hasMatch()) {
        r.mensagem = QStringLiteral("A chave de cifra deve ter 3 dígitos.");
        return r;
    }
    QString senha = o.senhaAdmin;
    if (senha.isEmpty()) senha = aleatorio(QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789"), 8);
    senha = br::maiusculas(senha);
    if (!cifraAceita(senha)) {
        r.mensagem = QStringLiteral("A senha contém caracteres que não podem ser usados.");
        return r;
    }

    std::vector<QString> criados;
    auto desfaz = [&](const QString& m) {
        for (auto it = criados.rbegin(); it != criados.rend(); ++it) {
            banco::fecha(*it);
            QFile::remove(*it);
        }
        r.mensagem = m;
        r.ok = false;
        return r;
    };

    QString erro;
    if (!criaBanco(principal, sqlBancoPrincipal(), &erro)) return desfaz(erro);
    criados.push_back(principal);
    if (!criaBanco(local, sqlBancoLocal(), &erro)) return desfaz(erro);
    criados.push_back(local);

    if (!o.somenteBancos) {
        const QString senhaCifrada = CifraTexto(chave, senha, 1);
        const QString tipoCifrado = CifraTexto(chave, QStringLiteral("Administrador"), 1);
        Erro e;
        if (!banco::executa(principal, QStringLiteral("INSERT INTO \"CadSenhas\" (usuario, Senha, tipo) VALUES (?, ?, ?)"),
                            {QStringLiteral("ADMINISTRADOR"), senhaCifrada, tipoCifrado}, &e))
            return desfaz(QStringLiteral("Erro ao criar o administrador: ") + e.descricao);
        banco::fecha(principal);

        if (!QDir().mkpath(QFileInfo(confBase).absolutePath()) || !escreveConfBase(confBase, &erro)) {
            if (erro.isEmpty()) erro = QStringLiteral("Não foi possível criar ") + confBase;
            return desfaz(erro);
        }
        criados.push_back(confBase);

        QDir().mkpath(pastaRaiz);
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("ChaveCifra"), chave);
            s.setValue(QStringLiteral("ContatoTexto"), QStringLiteral("Suporte Talvo-Plus"));
            s.setValue(QStringLiteral("ContatoEmail"), QStringLiteral("suporte@talvoplus.com.br"));
            s.setValue(QStringLiteral("ContatoSite"), QStringLiteral("http://www.talvoplus.com.br"));
            // The about box's texts, for the technician to adapt.
            s.setValue(QStringLiteral("Desenvolvedor"), QStringLiteral("Equipe Talvo-Plus"));
            s.setValue(QStringLiteral("SobreTexto1"),
                       QString::fromUtf8("Sistema de gerenciamento e frente de caixa para lojas e restaurantes."));
            s.setValue(QStringLiteral("SobreTexto2"), QString::fromUtf8("Suporte técnico pelos contatos abaixo."));
            s.setValue(QStringLiteral("AvisoPropriedade"),
                       QString::fromUtf8("Este programa é protegido por direitos autorais da Equipe Talvo-Plus."));
            s.sync();
            if (s.status() != QSettings::NoError) return desfaz(QStringLiteral("Não foi possível gravar ") + ini);
        }
        criados.push_back(ini);
        // The key is a secret of the installation: readable by its owner only.
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        for (const auto& [nome, passo] : passos()) {
            QString e2;
            if (passo && !passo(pastaRaiz, &e2))
                return desfaz(QStringLiteral("Erro na etapa ") + nome + QStringLiteral(": ") + e2);
        }
        r.senhaAdmin = senha;
    }
    r.ok = true;
    r.mensagem = QStringLiteral("Instalação criada em ") + pastaRaiz + u'.';
    return r;
}

} // namespace instalacao
