#pragma once
// What the client and supplier registers share (CadClientes, CadFornecedor): the list, the edit
// frame with the boxes of the table, and Incluir, Alterar, Salvar, Cancelar, Excluir, Localizar
// and Sair. A new row takes its code inside the transaction that stores it, so two workstations
// never store the same code; the box shows the code expected until then.
#include "ui/JanelaCadastro.h"

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace catalogo {

// A typed number as the registers' codes are written: 12 -> "00012".
QString codigoDe(double numero);
// The codes of the registers have five places.
inline constexpr int CodigoMaximo = 99999;

// How one register differs from the other.
struct FichaPessoas {
    QString tabela;              // "CadClientes"
    QString consultaAbertura;    // the list at opening (a table name or a SELECT)
    QString quem;                // "cliente": in the messages
    QString quemPlural;          // "clientes"
    QString tituloExcluir;       // "Excluir Cliente"
    int padraoExcluir = 0;       // msg::DefaultButton1 or DefaultButton2
    bool comCidade = false;      // the box cidade (CIDADE)
    bool nascimentoVisivel = false;
    bool observacaoEmLinhas = false;   // the notes take Enter as a new line
    QStringList ordemEnter;      // boxes Enter walks through, then Salvar
    // The highest code in use (a number), bound values none: the next code is it plus one.
    QString maiorCodigoSql;
};

class CadastroPessoas : public ui::JanelaCadastro {
    Q_OBJECT
protected:
    CadastroPessoas(compartilhados::Compartilhado& dono, FichaPessoas ficha, QWidget* pai);
    CadastroPessoas(FichaPessoas ficha, QWidget* pai);   // over a cursor of its own

    // Builds the list, the frame and the buttons: the subclass calls it first in its body, once
    // its own members (a cursor of its own) exist.
    void monta();
    // The list and the edit frame in one place of the window's layout.
    QGridLayout* listaEFicha();
    // The window's load: the list read, the missing table created (criaTabela) and read again.
    void abre();
    virtual void criaTabela() = 0;
    // The name search: opens the picker over the rows whose Nome begins with comeco and makes the
    // pick current; false when the user left it with nothing picked.
    virtual bool vaiParaEscolhido(const QString& comeco) = 0;
    // Fields of the subclass's own stored with the boxes (the open row, inside the transaction).
    virtual bool gravaExtras(Cursor&) { return true; }

    void mostraRegistro() override;
    bool temRegistro() const;
    // The code the next new row takes now (the box shows it until the row is stored).
    QString proximoCodigoLivre(Erro* erro) const;

    void Incluir();
    void Alterar();
    void Salvar();
    void Cancelar();
    void Excluir();
    void Localizar();
    void Sair();

    const FichaPessoas& ficha() const { return ficha_; }
    QTableView* DBGrid1_ = nullptr;
    QGroupBox* frameClientes_ = nullptr;
    QLineEdit* Codigo_ = nullptr;
    QLineEdit* nome_ = nullptr;
    QPlainTextEdit* notas_ = nullptr;   // observacao, when it takes several lines
    QPushButton* Incluir_ = nullptr;
    QPushButton* Excluir_ = nullptr;
    QPushButton* Alterar_ = nullptr;
    QPushButton* Salvar_ = nullptr;
    QPushButton* Cancelar_ = nullptr;
    QPushButton* Localizar_ = nullptr;
    QPushButton* Sair_ = nullptr;

private:
    FichaPessoas ficha_;
    QString notasMostradas_;
};

} // namespace catalogo
