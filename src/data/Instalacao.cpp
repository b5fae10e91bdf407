#include "Instalacao.h"
#include "Banco.h"
#include "Criptografia.h"
#include "Esquema.h"
#include "Transacao.h"
#include "platform/Caminhos.h"
#include "platform/CodePage.h"
#include "platform/TextoBR.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>

#include <vector>

namespace instalacao {
namespace {

const QString CaminhoPrincipal = esquema::caminho(esquema::Base::Principal);
const QString CaminhoConfBase = QStringLiteral("C:\\Talvo-Plus\\ConfBase.ini");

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

// The installer's tables and indexes of one database, from the schema list.
QStringList sqlBanco(esquema::Base base)
{
    QStringList s;
    for (const esquema::Tabela& t : esquema::tabelas())
        if (t.base == base) s << esquema::sqlCria(t);
    for (const esquema::Indice& i : esquema::indices()) {
        const esquema::Tabela* t = esquema::tabela(i.tabela);
        if (t && t->base == base) s << esquema::sqlIndice(i);
    }
    return s;
}
} // namespace

QStringList sqlBancoPrincipal()
{
    QStringList s = sqlBanco(esquema::Base::Principal);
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
    QStringList s = sqlBanco(esquema::Base::Local);
    // No printing, no fiscal printer, no drawer, no scale until the settings window says otherwise.
    s << QString::fromUtf8("INSERT INTO \"ParamLocal\" (LOCALCUPOM, TamanhoFonte, TotEspacoCupom, NomeFiscal, Fiscal, "
                           "GavetaDin, LocalGaveta, UtilizarBalanca, Porta, Velocidade, DataBits, StopBits, LogoMarca) "
                           "VALUES ('SEM', '10', '5', 'NÃO', 'NÃO', 'NÃO', '', 0, 'COM1', '9600', '8', '1', '')");
    return s;
}

QString sqlTabela(const QString& nome)
{
    const esquema::Tabela* t = esquema::tabela(nome);
    return t ? esquema::sqlCria(*t) : QString();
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
    Erro e;
    bool ok = false;
    {
        banco::Transacao t(caminhoLinux);
        ok = t.ativa();
        if (!ok) e = t.erro();
        for (int i = 0; ok && i < sql.size(); ++i) ok = banco::executa(caminhoLinux, sql[i], {}, &e);
        if (ok && !t.confirma()) {
            ok = false;
            e = t.erro();
        }
    }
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
    const QString local = caminhos::local(esquema::caminho(esquema::Base::Local));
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
