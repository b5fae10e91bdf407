#pragma once
// Bills to pay "Contas a Pagar": the Duplicatas listed in three orders (F9) or filtered by
// status, the inclusion, delete and delete-by-due-date frames, the edit dialog and the payment
// frame. Every write is the shop's (shop/Duplicatas.h), on the bill chosen by its Codigo.
#include "shop/Duplicatas.h"
#include "ui/JanelaCadastro.h"
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace contas {

class FrmDuplicatas : public ui::JanelaCadastro {
    Q_OBJECT
public:
    explicit FrmDuplicatas(QWidget* pai = nullptr);

    // The caption's start and its suffixes.
    static QString titulo() { return QStringLiteral("Contas a Pagar"); }

protected:
    void reject() override;   // Esc through "sair": hides the frames first
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The bill a payment is for, as it stood when the payment frame opened.
    struct Escolhida {
        qint64 codigo = 0;
        QString situacao;
        Currency valor;
    };

    void mnuinclui_Click();
    void salvar_Click();
    void mnuExcluir_Click();
    void mnuAlterar_Click();
    void mnuExcluiData_Click();
    void ExcluiData_Click();
    void mnuEfetPag_Click();
    void PAG_Click();
    void NOPAG_Click();
    void filtra(duplicatas::Situacoes s);
    void mnuRemFilt_Click();
    void mnuMudarOrdem_Click();
    void mnuRelVenc_Click();
    void sair_Click();

    bool temConta() const;
    // The query of the view in force read again; on its last row (false: its first).
    void leDeNovo(bool noUltimo);
    void usaConsulta(const duplicatas::Consulta& c, bool noUltimo);
    // The rows read again in place, standing on that bill when it is still in the set.
    void mostraConta(qint64 codigo);
    QAction* acao(const char* nome, const char* texto, void (FrmDuplicatas::*f)(), QKeySequence atalho = {});

    int OrdemDuplicatas = 1;
    duplicatas::Situacoes vista_ = duplicatas::Situacoes::Todas;
    std::optional<Escolhida> pagando_;

    QTableView* DataGrid1_ = nullptr;
    QGroupBox* frameIncluir_ = nullptr;
    QLineEdit* Descricao_ = nullptr;
    QLineEdit* doc_ = nullptr;
    QLineEdit* valor_ = nullptr;
    QLineEdit* vencimento_ = nullptr;
    QPushButton* salvar_ = nullptr;
    QGroupBox* FrameExcluir_ = nullptr;
    QLineEdit* Inicial_ = nullptr;
    QLineEdit* Final_ = nullptr;
    QPushButton* ExcluiData_ = nullptr;
    QGroupBox* framePagamento_ = nullptr;
    QLabel* pagDescricao_ = nullptr;
    QLabel* pagDocumento_ = nullptr;
    QLabel* pagEmissao_ = nullptr;
    QLabel* pagVencimento_ = nullptr;
    QLabel* pagValor_ = nullptr;
    QLineEdit* juros_ = nullptr;
    QLineEdit* desconto_ = nullptr;
    QLineEdit* pagamento_ = nullptr;
    QPushButton* PAG_ = nullptr;
    QAction* mnuRelVenc_ = nullptr;
};

} // namespace contas
