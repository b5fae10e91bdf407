#pragma once
// The stock report: the catalogue by description, one 48-column line per product with its stock
// and price, and the four totals over the products with stock above zero. Read in one forward
// pass and kept compact (the values, not the lines), so a million products cost tens of
// megabytes; each line is made when it is shown or printed.
#include "data/Banco.h"
#include "platform/Currency.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace estoque {

// The filters in the order of the window's list, then what the window loads with.
enum class Filtro { IgualAZero, MenorQueZero, MaiorQueZero, DiferenteDeZero, Todos };
// The five names, in that order.
const QStringList& nomesDosFiltros();
// "WHERE QE = ?" and the like (empty for every product); the bound value is 0.
QString ondeDoFiltro(Filtro f);

// The running totals, over the rows with QE above zero only. Each step is rounded as the text
// formats round (to the nearest, halves away from zero): the quantity to three decimals, the
// money to the cent, so 1,5 units at 1,99 add 2,99. Kept exact in 64 bits of ten-thousandths.
class Totais {
public:
    // One product: QE taken to four decimals, as money is; an empty CM or PV adds nothing to its total.
    void soma(std::optional<double> qe, std::optional<Currency> cm, std::optional<Currency> pv);
    Currency quantidade() const { return Currency::fromRaw(int64_t(q_)); }
    Currency custo() const { return Currency::fromRaw(int64_t(c_)); }
    Currency venda() const { return Currency::fromRaw(int64_t(v_)); }
    Currency lucro() const { return Currency::fromRaw(int64_t(v_ - c_)); }
    // False when a total left what 64 bits of ten-thousandths hold.
    bool cabem() const;

private:
    __int128 q_ = 0, c_ = 0, v_ = 0;
};

// The lines before the products: title, rule, column heading.
QStringList cabecalho();
// One product line: the description in 33 columns, QE "0.00" in 6 and PV "0.00" in 7, each
// after a blank; a wider number keeps its digits and its sign and the description gives it room.
QString linhaProduto(const QString& produto, std::optional<double> qe, std::optional<Currency> pv);
// After the products: rule, the totals (the profit line only when asked for), rule.
QStringList rodape(const Totais& t, bool comLucro);

class Relatorio {
public:
    int produtos() const { return int(linhas_.size()); }
    QString linha(int i) const;   // product i's line
    const Totais& totais() const { return totais_; }
    // Title to closing rule: the printer's with the profit line, the port's without (the
    // product lines made once, shared by both).
    struct Corpos {
        QStringList impressora, porta;
    };
    Corpos corpos() const;

private:
    friend bool le(Filtro, const std::function<void(int, int)>&, Relatorio*, Erro*);
    void acrescenta(const char* produto, int bytes, std::optional<double> qe, std::optional<Currency> pv);

    struct Produto {
        uint32_t inicio = 0;   // of the description's UTF-8 bytes in texto_
        uint32_t bytes = 0;
        double qe = 0;
        int64_t pv = 0;
        bool temQe = false, temPv = false;
    };
    std::vector<Produto> linhas_;
    std::string texto_;
    Totais totais_;
};

// Progress while reading: rows read so far of the count the set had when it began.
using Progresso = std::function<void(int feitas, int total)>;

// The products the filter keeps, by description, read in one read transaction (the count and
// the rows agree). False with the error when the catalogue cannot be read or a total overflows.
bool le(Filtro f, const Progresso& progresso, Relatorio* r, Erro* erro = nullptr);

} // namespace estoque
