#include "apoio_platform.h"
#include "platform/Espera.h"
#include "platform/Relogio.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct VoltaAoReal {
    ~VoltaAoReal() { relogio::real(); }
};

TEST(Relogio, FixaAvancaEFonte)
{
    VoltaAoReal v;
    const QDateTime t(QDate(2024, 5, 10), QTime(13, 45, 30, 750));
    relogio::fixa(t);
    EXPECT_EQ(relogio::agora(), t);
    EXPECT_EQ(relogio::hoje(), QDate(2024, 5, 10));
    EXPECT_EQ(relogio::horaAtual(), QTime(13, 45, 30));  // whole seconds
    relogio::avanca(40);
    EXPECT_EQ(relogio::agora(), t.addSecs(40));
    EXPECT_EQ(relogio::agora(), t.addSecs(40));  // fixed: does not move by itself

    int chamadas = 0;
    relogio::defineFonte([&] { return t.addSecs(++chamadas); });
    EXPECT_EQ(relogio::agora(), t.addSecs(1));
    EXPECT_EQ(relogio::agora(), t.addSecs(2));
    relogio::avanca(10);  // from what the clock reads now, then fixed
    EXPECT_EQ(relogio::agora(), t.addSecs(13));

    relogio::real();
    EXPECT_LT(qAbs(relogio::agora().secsTo(QDateTime::currentDateTime())), 60);
}

// A clock that moves a quarter of a second at each reading, so waits end without real time
// passing; it gives up (throws) long before a wait that never ends would.
class RelogioAndando {
public:
    explicit RelogioAndando(const QDateTime& inicio, int msPorLeitura = 250) : t_(inicio), passo_(msPorLeitura)
    {
        relogio::defineFonte([this] {
            if (++leituras_ > 2000)
                throw std::runtime_error("espera sem fim");
            const QDateTime r = t_;
            t_ = t_.addMSecs(passo_);
            return r;
        });
    }
    ~RelogioAndando() { relogio::real(); }
    QDateTime ultima() const { return t_.addMSecs(-passo_); }
    int leituras() const { return leituras_; }
private:
    QDateTime t_;
    int passo_;
    int leituras_ = 0;
};

class Espera : public ::testing::Test {
protected:
    void SetUp() override { apoio::garanteApp(); }
};

TEST_F(Espera, ZeroOuMenosVoltaSemTratarEventos)
{
    RelogioAndando r(QDateTime(QDate(2024, 1, 1), QTime(10, 0, 0)));
    bool tratou = false;
    QTimer::singleShot(0, [&] { tratou = true; });
    espera::segundos(0);
    espera::segundos(-3);
    EXPECT_FALSE(tratou);
    EXPECT_EQ(r.leituras(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tratou);
}

TEST_F(Espera, TrataEventosEnquantoEspera)
{
    RelogioAndando r(QDateTime(QDate(2024, 1, 1), QTime(10, 0, 0)));
    bool tratou = false;
    QTimer::singleShot(0, [&] { tratou = true; });
    espera::segundos(2);
    EXPECT_TRUE(tratou);
    EXPECT_EQ(r.ultima(), QDateTime(QDate(2024, 1, 1), QTime(10, 0, 2)));
}

TEST_F(Espera, AtravessaAMeiaNoite)
{
    RelogioAndando r(QDateTime(QDate(2024, 1, 1), QTime(23, 59, 59)));
    espera::segundos(1);
    EXPECT_EQ(r.ultima(), QDateTime(QDate(2024, 1, 2), QTime(0, 0, 0)));

    RelogioAndando r2(QDateTime(QDate(2024, 1, 1), QTime(23, 59, 58, 500)));
    espera::segundos(3);
    EXPECT_EQ(r2.ultima(), QDateTime(QDate(2024, 1, 2), QTime(0, 0, 1)));
}

TEST_F(Espera, EsperaDentroDeOutraNaoEncurtaAPrimeira)
{
    const QDateTime inicio(QDate(2024, 1, 1), QTime(12, 0, 0));
    RelogioAndando r(inicio);
    QDateTime fimInterna;
    QTimer::singleShot(0, [&] {
        // Begun at 12:00:00.500: one whole second later on the clock is 12:00:01.
        espera::segundos(1);
        fimInterna = r.ultima();
    });
    espera::segundos(3);
    EXPECT_EQ(fimInterna, inicio.addSecs(1));
    // The outer wait still measures from its own start.
    EXPECT_EQ(r.ultima(), inicio.addSecs(3));
}

} // namespace
