// A grid over the million-product catalogue: what a register window pays to show its first
// screen after the refresh, and what the grid keeps in memory while the user scrolls.
#include "BaseProdutos.h"
#include "data/Cursor.h"
#include "ui/Dados.h"
#include "ui/ModeloCursor.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <chrono>
#include <cstdio>

using namespace bancada;

namespace {
double ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}
const char* meta(bool ok) { return ok ? "" : "  ACIMA DA META"; }
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    base();

    Cursor c;
    c.DatabaseName = base().caminho;
    c.RecordSource = QStringLiteral("SELECT * FROM CadProdutos ORDER BY Produto");
    const auto r0 = std::chrono::steady_clock::now();
    if (!c.Refresh()) {
        std::fprintf(stderr, "refresh falhou: %s\n", qPrintable(c.erro().descricao));
        return 1;
    }
    const auto r1 = std::chrono::steady_clock::now();

    // Qt's own first paint (font database, style) is paid once per program, not per grid.
    {
        QTableView aquece;
        aquece.resize(100, 100);
        aquece.show();
        (void)aquece.grab();
    }

    const long antes = rssKb();
    const auto t0 = std::chrono::steady_clock::now();
    ui::Dados dados(c);
    ui::ModeloCursor modelo(dados, {{QStringLiteral("Codigo"), QStringLiteral("Código")},
                                    {QStringLiteral("Produto"), QStringLiteral("Descrição")},
                                    {QStringLiteral("PV"), QStringLiteral("Preço"), ui::Formato::Moeda},
                                    {QStringLiteral("QE"), QStringLiteral("Estoque"), ui::Formato::Numero}});
    QTableView grade;
    grade.resize(800, 600);
    modelo.acompanha(&grade);   // sets the model and follows the cursor, as the windows do
    const auto tm = std::chrono::steady_clock::now();
    grade.show();
    // grab() paints the whole visible screen: every cell shown has been read and formatted.
    const QImage tela = grade.grab().toImage();
    const auto t1 = std::chrono::steady_clock::now();
    const qint64 lidasTela = modelo.linhasLidas();

    // The user drags the scroll bar from top to bottom, screen by screen.
    QScrollBar* barra = grade.verticalScrollBar();
    const auto s0 = std::chrono::steady_clock::now();
    int telas = 0;
    for (int v = 0; v <= barra->maximum(); v += std::max(1, barra->maximum() / 200)) {
        barra->setValue(v);
        (void)grade.grab();
        ++telas;
    }
    const auto s1 = std::chrono::steady_clock::now();
    const long depois = rssKb();

    const double tela_ms = ms(t0, t1);
    const double crescimento = double(depois - antes) / 1024.0;
    std::printf("Grade sobre %d produtos (%dx%d):\n", c.RecordCount(), tela.width(), tela.height());
    std::printf("  refresh do cursor (fora da conta): %.1f ms\n", ms(r0, r1));
    std::printf("  primeira tela: %.1f ms (modelo e grade %.1f ms, pintura %.1f ms), %lld linhas lidas"
                " (meta: menos de 50 ms)%s\n", tela_ms, ms(t0, tm), ms(tm, t1),
                static_cast<long long>(lidasTela), meta(tela_ms < 50.0));
    std::printf("  %d telas ao arrastar a barra: %.1f ms por tela, %lld linhas lidas no total\n", telas,
                ms(s0, s1) / std::max(1, telas), static_cast<long long>(modelo.linhasLidas()));
    std::printf("  crescimento da memória do processo: %.1f MB (meta: menos de 100 MB)%s\n", crescimento,
                meta(crescimento < 100.0));
    banco::fechaTodos();
    return 0;
}
