#include "CursoresConfig.h"

#include "Banco.h"
#include "Globais.h"

namespace configura {

namespace {
std::function<void()>& primeiroUso()
{
    static std::function<void()> f;
    return f;
}

void aoPrimeiroUso()
{
    if (const std::function<void()>& f = primeiroUso()) f();
}

// The columns, spelt once.
constexpr const char* LocalCupom = "LOCALCUPOM";
constexpr const char* TamanhoFonte = "TamanhoFonte";
constexpr const char* TotEspacoCupom = "TotEspacoCupom";
constexpr const char* NomeFiscal = "NomeFiscal";
constexpr const char* Fiscal = "Fiscal";
constexpr const char* GavetaDin = "GavetaDin";
constexpr const char* LocalGaveta = "LocalGaveta";
constexpr const char* UtilizarBalanca = "UtilizarBalanca";
constexpr const char* Porta = "Porta";
constexpr const char* Velocidade = "Velocidade";
constexpr const char* DataBits = "DataBits";
constexpr const char* StopBits = "StopBits";
constexpr const char* LogoMarca = "LogoMarca";

// A Bit column reads as a bool; a row an older program left in another type is read as the
// settings window always read it: 1, -1, "True" or "SIM".
bool verdadeiro(const QVariant& v)
{
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString t = v.toString().trimmed().toUpper();
    return t == QLatin1String("1") || t == QLatin1String("-1") || t == QLatin1String("TRUE") || t == QStringLiteral("SIM");
}
} // namespace

void definePrimeiroUso(std::function<void()> hook) { primeiroUso() = std::move(hook); }

compartilhados::Compartilhado& dtaConfLocal()
{
    static compartilhados::Compartilhado c(QStringLiteral("frmConfigura.dtaConfLocal"), [](Cursor& k) {
        k.DatabaseName = QString::fromLatin1(banco::CaminhoLocal);
        k.RecordSource = QStringLiteral("ParamLocal");
        (void)k.Refresh();   // the readers read it again and tell a failure
        aoPrimeiroUso();
    });
    return c;
}

compartilhados::Compartilhado& dtaConfGeral()
{
    static compartilhados::Compartilhado c(QStringLiteral("frmConfigura.dtaConfGeral"), [](Cursor& k) {
        k.DatabaseName = g::CaminhoBanco;
        k.RecordSource = QStringLiteral("Configuracao");
        (void)k.Refresh();
        aoPrimeiroUso();
    });
    return c;
}

bool ParamLocal::estacaoFiscal() const { return fiscal == QLatin1String("SIM"); }
bool ParamLocal::usaGaveta() const { return gavetaDin == QLatin1String("SIM"); }

std::optional<ParamLocal> paramLocal(const Cursor& c)
{
    if (c.EOF_() || c.posicao() < 0) return std::nullopt;
    // A column an older file lacks (before the upgrade) reads empty and leaves no error behind.
    auto valor = [&c](const char* campo) {
        const QString nome = QString::fromLatin1(campo);
        return c.temCampo(nome) ? c.campo(nome) : QVariant();
    };
    auto texto = [&valor](const char* campo) { return valor(campo).toString(); };
    ParamLocal p;
    p.localCupom = texto(LocalCupom);
    p.tamanhoFonte = texto(TamanhoFonte);
    p.totEspacoCupom = texto(TotEspacoCupom);
    if (const QVariant n = valor(NomeFiscal); !n.isNull()) p.nomeFiscal = n.toString();
    p.fiscal = texto(Fiscal);
    p.gavetaDin = texto(GavetaDin);
    p.localGaveta = texto(LocalGaveta);
    p.utilizarBalanca = verdadeiro(valor(UtilizarBalanca));
    p.porta = texto(Porta);
    p.velocidade = texto(Velocidade);
    p.dataBits = texto(DataBits);
    p.stopBits = texto(StopBits);
    p.logoMarca = texto(LogoMarca);
    return p;
}

std::optional<ParamLocal> leParamLocal(QString* motivo)
{
    Cursor& c = dtaConfLocal().cursor();
    if (!c.Refresh() || c.EOF_()) {
        if (motivo) *motivo = c.erro() ? c.erro().descricao : QStringLiteral("não há configuração desta estação");
        return std::nullopt;
    }
    return paramLocal(c);
}

bool defineParamLocal(Cursor& c, const AlteracaoParamLocal& a)
{
    bool ok = true;
    auto poe = [&](const char* campo, const auto& v) {
        if (v && !c.define(QString::fromLatin1(campo), QVariant(*v))) ok = false;
    };
    poe(LocalCupom, a.localCupom);
    poe(TamanhoFonte, a.tamanhoFonte);
    poe(TotEspacoCupom, a.totEspacoCupom);
    poe(NomeFiscal, a.nomeFiscal);
    poe(Fiscal, a.fiscal);
    poe(GavetaDin, a.gavetaDin);
    poe(LocalGaveta, a.localGaveta);
    // Stored as the number the Bit column holds.
    if (a.utilizarBalanca && !c.define(QString::fromLatin1(UtilizarBalanca), *a.utilizarBalanca ? 1 : 0)) ok = false;
    poe(Porta, a.porta);
    poe(Velocidade, a.velocidade);
    poe(DataBits, a.dataBits);
    poe(StopBits, a.stopBits);
    poe(LogoMarca, a.logoMarca);
    return ok;
}

} // namespace configura

namespace frmUsuario {
compartilhados::Compartilhado& DtaUsuario()
{
    // Set up exactly as the window's load sets it: main database, whole table, first row.
    static compartilhados::Compartilhado c(QStringLiteral("frmUsuario.DtaUsuario"), [](Cursor& k) {
        k.DatabaseName = g::CaminhoBanco;
        k.RecordSource = QStringLiteral("Usuario");
        (void)k.Refresh();   // readers see no row when it cannot be read
    });
    return c;
}
}
