#pragma once
// The sales screen "M O D U L O    D E    V E N D A S" (frmVendas): item entry, the open-sale
// list as a 48-column receipt, discounts, the payment step and the closing of the sale.
#include "shop/Cupom.h"
#include "CupomFiscal.h"
#include "shop/Fechamento.h"
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace balanca { class Balanca; }

namespace vendas {
class AutoResize;

class FrmVendas : public QMainWindow {
public:
    explicit FrmVendas(QWidget* pai = nullptr);
    ~FrmVendas() override;

    // The opener's part: the operator text (nomeVendedor) and the total of the open sale as
    // the open-sale cursor now points; rows already there are listed (header, a line each).
    void defineVendedor(const QString& operador);
    void TotalCompra_click();
    // Whether the screen asked to be left (Esc on an empty sale, or a table's bill kept).
    bool saiu() const { return saiu_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct ProdutoAchado;
    // Item entry.
    void enterPesquisa(int profundidade = 0);
    bool achaProduto(const QString& codigo, ProdutoAchado* p, bool* falhou);
    void incluiItem(const ProdutoAchado& p, std::optional<double> qdeEtiqueta);
    std::optional<double> lePesoBalanca(bool* falhou);
    // The list and the rows.
    VendaAberta aberta() const;
    bool ehMesa() const;
    bool leLinhas(QVector<LinhaAberta>* linhas);
    void recalculaTotal(const QVector<LinhaAberta>& linhas);
    void acrescentaLinha(const QString& texto, qint64 id);
    void limpaLista();
    void vaiAoFim();   // the last line current and in view
    void posicionaItem(int linha);
    void mostraLinha(const LinhaAberta* l);
    void deletaItem();
    void apagaVenda();
    // Keys.
    void mnuAltQDE();
    void aplicaDesconto(bool emDinheiro);
    void mnuConcluirVenda();
    void enterTipoPagamento();
    void enterPagando();
    void encerraVenda();
    bool buscaCliente();
    void mnuVendCli();
    void mnuSair();
    void mnuAbondonar();
    void mnuComentario();
    void mnuOrcamento();
    void novaVenda();
    bool emPagamento() const;
    void voltaVenda();
    cupom::Dados dadosCupom(const QVector<cupom::Item>& itens) const;
    std::optional<cupom::Cliente> clienteAtual() const;
    bool imprimeTexto(const cupom::Dados& d, QString* erro);
    VendaRegistrada vendaRegistrada(const Registro& r, const std::optional<cupom::Cliente>& cliente) const;

    // A payment frame lies over the middle of the receipt, at the size it asks for.
    void centraSobreALista(QWidget* frame);
    QListWidget* listagem_ = nullptr;
    QLineEdit* txtPesquisa_ = nullptr;
    QLabel* produto_ = nullptr;
    QLabel* preco_ = nullptr;
    QLabel* lblQDE_ = nullptr;
    QLabel* valor_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* nomeVendedor_ = nullptr;
    QPushButton* msgQde_ = nullptr;
    QPushButton* novavenda_ = nullptr;
    QPushButton* saiar_ = nullptr;
    QGroupBox* frameTipPag_ = nullptr;
    QListWidget* list1_ = nullptr;
    QGroupBox* frameFinalVende_ = nullptr;
    QLabel* finalTipVenda_ = nullptr;
    QLabel* finalValLiquido_ = nullptr;
    QLineEdit* finalPagando_ = nullptr;
    QLineEdit* finalTroco_ = nullptr;
    QAction* mnuAtalCadProd_ = nullptr;

    QString qdeItem_ = QStringLiteral("1");
    QString descricaoVenda_, prazoVenda_, formaPagamento_, comentario_;
    QVector<qint64> idsLinhas_;       // the row each list line shows; 0 for header and closing lines
    QVector<LinhaAberta> linhas_;     // the open sale as last read
    bool vendaFechada_ = false;
    bool lendoBalanca_ = false;
    bool saiu_ = false;
    std::unique_ptr<balanca::Balanca> balanca_;
    AutoResize* escala_ = nullptr;   // owned by the window
};

} // namespace vendas
