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

#include <algorithm>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace instalacao {
namespace {

const QString CaminhoPrincipal = esquema::caminho(esquema::Base::Principal);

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

QByteArray nativo(const QString& p) { return QFile::encodeName(p); }

QString erroSistema() { return QString::fromLocal8Bit(std::strerror(errno)); }

// A new file with exactly this mode from its first byte (never replaces one).
bool criaArquivo(const QString& arquivo, const QByteArray& conteudo, QString* erro, mode_t modo = 0600)
{
    const int fd = ::open(nativo(arquivo).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
    if (fd < 0) {
        *erro = QStringLiteral("Não foi possível criar ") + arquivo + QStringLiteral(": ") + erroSistema();
        return false;
    }
    // The umask can only have taken bits away: this never widens past the mode asked for.
    bool ok = ::fchmod(fd, modo) == 0;
    for (qsizetype feito = 0; ok && feito < conteudo.size();) {
        const ssize_t n = ::write(fd, conteudo.constData() + feito, size_t(conteudo.size() - feito));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        feito += n > 0 ? n : 0;
    }
    if (!ok) *erro = QStringLiteral("Não foi possível gravar ") + arquivo + QStringLiteral(": ") + erroSistema();
    if (::close(fd) != 0 && ok) {
        *erro = QStringLiteral("Não foi possível gravar ") + arquivo;
        ok = false;
    }
    if (!ok) ::unlink(nativo(arquivo).constData());
    return ok;
}

// Each missing folder of the path, owner-only (or given that group); folders that exist keep their mode.
bool criaPastas(const QString& pasta, QString* erro, mode_t modo = 0700, gid_t grupo = gid_t(-1))
{
    const QString limpa = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    QString feito;
    for (const QString& parte : limpa.split(u'/', Qt::SkipEmptyParts)) {
        feito += u'/' + parte;
        if (::mkdir(nativo(feito).constData(), 0700) == 0) {
            if (grupo != gid_t(-1) && ::chown(nativo(feito).constData(), uid_t(-1), grupo) != 0) {
                *erro = QStringLiteral("Não foi possível dar a pasta ") + feito + QStringLiteral(" ao grupo: ") + erroSistema();
                return false;
            }
            ::chmod(nativo(feito).constData(), modo);
        } else if (errno != EEXIST || !QFileInfo(feito).isDir()) {
            *erro = QStringLiteral("Não foi possível criar a pasta ") + feito + QStringLiteral(": ") + erroSistema();
            return false;
        }
    }
    return true;
}

// An INI value QSettings reads back as this exact text (commas would otherwise make a list).
QByteArray valorIni(const QString& v)
{
    QByteArray b = v.toUtf8();
    b.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + b + '"';
}

// Moves without ever replacing what is there.
bool move(const QString& de, const QString& para, QString* erro)
{
    if (::renameat2(AT_FDCWD, nativo(de).constData(), AT_FDCWD, nativo(para).constData(), RENAME_NOREPLACE) == 0)
        return true;
    *erro = QStringLiteral("Não foi possível mover ") + de + QStringLiteral(" para ") + para + QStringLiteral(": ")
            + erroSistema();
    return false;
}

// One move into place, told apart by the inode it moves (kept across the rename): a leftover
// removes only what it had moved itself.
struct Movimento {
    QString relativo;   // under the root
    quint64 dispositivo = 0, inode = 0;
};

bool identidade(const QString& caminho, quint64* dev, quint64* ino)
{
    struct stat st {};
    if (::lstat(nativo(caminho).constData(), &st) != 0) return false;
    *dev = quint64(st.st_dev);
    *ino = quint64(st.st_ino);
    return true;
}

bool eNosso(const QString& raiz, const Movimento& m)
{
    quint64 d = 0, i = 0;
    return identidade(raiz + u'/' + m.relativo, &d, &i) && d == m.dispositivo && i == m.inode;
}

QString arquivoMovimentos(const QString& pendente) { return pendente + QStringLiteral("/movimentos"); }

std::vector<Movimento> leMovimentos(const QString& pendente)
{
    std::vector<Movimento> r;
    QFile f(arquivoMovimentos(pendente));
    if (!f.open(QIODevice::ReadOnly)) return r;
    while (!f.atEnd()) {
        const QList<QByteArray> c = f.readLine().trimmed().split('\t');
        if (c.size() != 3) continue;
        r.push_back({QString::fromUtf8(c[2]), c[0].toULongLong(), c[1].toULongLong()});
    }
    return r;
}

// What a killed or failed run left: moves not committed (the last one not made) are undone,
// then the staging folder goes. A committed installation is kept.
void limpaPendente(const QString& raiz)
{
    const QString pendente = raiz + u'/' + QLatin1String(PastaPendente);
    if (!QFileInfo(pendente).isDir()) return;
    const std::vector<Movimento> ms = leMovimentos(pendente);
    if (!ms.empty() && !eNosso(raiz, ms.back())) {
        for (auto it = ms.rbegin(); it != ms.rend(); ++it) {
            if (!eNosso(raiz, *it)) continue;
            const QString f = raiz + u'/' + it->relativo;
            if (QFileInfo(f).isDir() && !QFileInfo(f).isSymLink()) QDir(f).removeRecursively();
            else QFile::remove(f);
        }
    }
    QDir(pendente).removeRecursively();
}

// Copies the shipped skins, owner-only like the rest.
bool copiaSkins(const QString& origem, const QString& destino, QString* erro)
{
    if (!QFileInfo(origem).isDir()) return true;
    const QStringList skins = QDir(origem).entryList({QStringLiteral("*.skn")}, QDir::Files, QDir::Name);
    if (!criaPastas(destino, erro)) return false;
    for (const QString& s : skins) {
        QFile f(origem + u'/' + s);
        if (!f.open(QIODevice::ReadOnly)) {
            *erro = QStringLiteral("Não foi possível ler ") + f.fileName();
            return false;
        }
        if (!criaArquivo(destino + u'/' + s, f.readAll(), erro)) return false;
    }
    return true;
}

// Held while an installer works on a root: a second one waits for nothing and says so.
struct Trava {
    int fd = -1;
    explicit Trava(const QString& raiz)
    {
        fd = ::open(nativo(raiz).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Trava()
    {
        if (fd >= 0) ::close(fd);
    }
};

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
    QString m;
    if (!criaPastas(QFileInfo(caminhoLinux).absolutePath(), &m)) return falha(m);
    // An empty file is an empty database, owner-only (SQLite gives its journals the same mode);
    // it never replaces one that appeared meanwhile.
    if (!criaArquivo(caminhoLinux, {}, &m)) return falha(m);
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

bool criaPastasDoDono(const QString& pasta, QString* erro) { return criaPastas(pasta, erro); }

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
    RaizTemporaria raizTemporaria(o.raiz);
    const QString pastaRaiz = caminhos::raiz();
    const QString confBase = caminhos::local(QString::fromLatin1(banco::CaminhoConfBase));
    const QString principal = caminhos::local(CaminhoPrincipal);
    const QString local = caminhos::local(esquema::caminho(esquema::Base::Local));
    const QString ini = arquivoConfiguracoes();
    const QString pastaTalvo = QFileInfo(principal).absolutePath();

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
    if (!senhaAceita(senha)) {
        r.mensagem = QStringLiteral("A senha deve ter de 1 a %1 caracteres, sem caracteres que não podem ser usados.")
                         .arg(TamanhoMaximoSenha);
        return r;
    }
    gid_t grupo = gid_t(-1);
    if (!o.grupo.isEmpty()) {
        const struct group* g = ::getgrnam(nativo(o.grupo).constData());
        if (!g) {
            r.mensagem = QStringLiteral("O grupo ") + o.grupo + QStringLiteral(" não existe.");
            return r;
        }
        grupo = g->gr_gid;
    }

    // With a group, the folders on the way to the main database let its members through
    // (0710: they can pass, not list).
    const mode_t modoCaminho = grupo != gid_t(-1) ? 0710 : 0700;
    QString erro;
    if (!criaPastas(pastaRaiz, &erro, modoCaminho, grupo)) {
        r.mensagem = erro;
        return r;
    }
    Trava trava(pastaRaiz);
    if (trava.fd < 0) {
        r.mensagem = QStringLiteral("Outra instalação está em andamento em ") + pastaRaiz + u'.';
        return r;
    }
    limpaPendente(pastaRaiz);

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

    // The installation is made under a staging root that mirrors the real one.
    const QString pendente = pastaRaiz + u'/' + QLatin1String(PastaPendente);
    const QString relTalvo = QDir(pastaRaiz).relativeFilePath(pastaTalvo);
    const QString pTalvo = pendente + u'/' + relTalvo;
    auto naPendente = [&](const QString& final) { return pTalvo + u'/' + QFileInfo(final).fileName(); };
    auto falha = [&](const QString& m) {
        banco::fecha(naPendente(principal));
        banco::fecha(naPendente(local));
        limpaPendente(pastaRaiz);
        r.mensagem = m;
        r.ok = false;
        return r;
    };
    if (::mkdir(nativo(pendente).constData(), 0700) != 0 || ::chmod(nativo(pendente).constData(), 0700) != 0)
        return falha(QStringLiteral("Não foi possível criar a pasta ") + pendente + QStringLiteral(": ") + erroSistema());
    if (!criaPastas(pTalvo, &erro)) return falha(erro);

    const QString pPrincipal = naPendente(principal), pLocal = naPendente(local);
    if (!criaBanco(pPrincipal, sqlBancoPrincipal(), &erro)) return falha(erro);
    if (!criaBanco(pLocal, sqlBancoLocal(), &erro)) return falha(erro);

    if (!o.somenteBancos) {
        const QString senhaCifrada = CifraTexto(chave, senha, 1);
        const QString tipoCifrado = CifraTexto(chave, QStringLiteral("Administrador"), 1);
        Erro e;
        if (!banco::executa(pPrincipal, QStringLiteral("INSERT INTO \"CadSenhas\" (usuario, Senha, tipo) VALUES (?, ?, ?)"),
                            {QStringLiteral("ADMINISTRADOR"), senhaCifrada, tipoCifrado}, &e))
            return falha(QStringLiteral("Erro ao criar o administrador: ") + e.descricao);
        // Read back as the first line by the program: the main database's Windows path, CRLF.
        if (!criaArquivo(naPendente(confBase), cp1252::codifica(CaminhoPrincipal) + "\r\n", &erro)) return falha(erro);
        const QString origem = o.origemSkins.isEmpty() ? caminhos::pastaPrograma() + QStringLiteral("/skins")
                                                       : o.origemSkins;
        if (!copiaSkins(origem, pTalvo + QStringLiteral("/skins"), &erro)) return falha(erro);

        // The key is the installation's secret: owner-only from its first byte.
        const std::pair<const char*, QString> valores[] = {
            {"ChaveCifra", chave},
            {"ContatoTexto", QStringLiteral("Suporte Talvo-Plus")},
            {"ContatoEmail", QStringLiteral("suporte@talvoplus.com.br")},
            {"ContatoSite", QStringLiteral("http://www.talvoplus.com.br")},
            // The about box's texts, for the technician to adapt.
            {"Desenvolvedor", QStringLiteral("Equipe Talvo-Plus")},
            {"SobreTexto1", QString::fromUtf8("Sistema de gerenciamento e frente de caixa para lojas e restaurantes.")},
            {"SobreTexto2", QString::fromUtf8("Suporte técnico pelos contatos abaixo.")},
            {"AvisoPropriedade", QString::fromUtf8("Este programa é protegido por direitos autorais da Equipe Talvo-Plus.")},
        };
        QByteArray texto = "[General]\n";
        for (const auto& [k, v] : valores) texto += QByteArray(k) + '=' + valorIni(v) + '\n';
        if (!criaArquivo(pendente + u'/' + QFileInfo(ini).fileName(), texto, &erro)) return falha(erro);

        for (const auto& [nome, passo] : passos()) {
            QString e2;
            if (passo && !passo(pendente, &e2)) return falha(QStringLiteral("Erro na etapa ") + nome + QStringLiteral(": ") + e2);
        }
    }
    banco::fecha(pPrincipal);
    banco::fecha(pLocal);

    // The journals of the emulated printer libraries hold every receipt printed: owner-only
    // like the rest, shared with the group as the main database is. The libraries give each
    // journal the folder's rights.
    const bool diarios = !o.somenteBancos && !QFileInfo::exists(pastaRaiz + u'/' + QLatin1String(PastaDiarios));
    const QString pDiarios = pendente + u'/' + QLatin1String(PastaDiarios);
    if (diarios && !criaPastas(pDiarios, &erro)) return falha(erro);

    if (grupo != gid_t(-1)) {
        // Members of the group open the main database; SQLite makes its journals beside it,
        // so its folder is theirs to write, new files taking the group.
        if (::chown(nativo(pPrincipal).constData(), uid_t(-1), grupo) != 0
            || ::chown(nativo(pTalvo).constData(), uid_t(-1), grupo) != 0
            || (diarios && ::chown(nativo(pDiarios).constData(), uid_t(-1), grupo) != 0))
            return falha(QStringLiteral("Não foi possível dar o banco de dados ao grupo ") + o.grupo
                         + QStringLiteral(": ") + erroSistema());
        ::chmod(nativo(pPrincipal).constData(), 0660);
        ::chmod(nativo(pTalvo).constData(), 02770);
        if (diarios) ::chmod(nativo(pDiarios).constData(), 02770);
    }

    // The moves, in order, the key file last: it is the commit.
    std::vector<std::pair<QString, QString>> moves;   // staged, final (relative to the roots)
    if (!QFileInfo::exists(pastaTalvo)) {
        moves.emplace_back(relTalvo, relTalvo);
    } else {
        for (const QString& f : QDir(pTalvo).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            moves.emplace_back(relTalvo + u'/' + f, QDir(pastaRaiz).relativeFilePath(pastaTalvo + u'/' + f));
    }
    if (diarios) moves.emplace_back(QLatin1String(PastaDiarios), QLatin1String(PastaDiarios));
    if (!o.somenteBancos) moves.emplace_back(QFileInfo(ini).fileName(), QDir(pastaRaiz).relativeFilePath(ini));
    else std::stable_partition(moves.begin(), moves.end(),   // the local database last: a whole pair or nothing
                               [&](const auto& m) { return !m.first.endsWith(QFileInfo(local).fileName()); });
    QByteArray diario;
    for (const auto& [de, para] : moves) {
        quint64 d = 0, i = 0;
        if (!identidade(pendente + u'/' + de, &d, &i)) return falha(QStringLiteral("Não foi possível ler ") + de);
        diario += QByteArray::number(d) + '\t' + QByteArray::number(i) + '\t' + para.toUtf8() + '\n';
    }
    if (!criaArquivo(arquivoMovimentos(pendente) + QStringLiteral(".novo"), diario, &erro)
        || !move(arquivoMovimentos(pendente) + QStringLiteral(".novo"), arquivoMovimentos(pendente), &erro))
        return falha(erro);
    if (!criaPastas(QFileInfo(pastaTalvo).absolutePath(), &erro, modoCaminho, grupo)) return falha(erro);
    for (const auto& [de, para] : moves)
        if (!move(pendente + u'/' + de, pastaRaiz + u'/' + para, &erro)) return falha(erro);
    QDir(pendente).removeRecursively();

    r.senhaAdmin = o.somenteBancos ? QString() : senha;
    r.ok = true;
    r.mensagem = QStringLiteral("Instalação criada em ") + pastaRaiz + u'.';
    return r;
}

} // namespace instalacao
