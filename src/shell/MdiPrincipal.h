#pragma once
// The program's main window: menus, tool bar, status bar and the background window.
#include <QMainWindow>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;

namespace shell {

class FrmPrincipal;

class MdiPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit MdiPrincipal(QWidget* pai = nullptr);
    ~MdiPrincipal() override;

    // The one main window of the run: created on first reference, as the background's show does.
    static MdiPrincipal* carrega();
    static MdiPrincipal* atual();       // nullptr before it exists
    static void descarrega();           // tests: a fresh main window next time

    FrmPrincipal* frmPrincipal() const { return frmPrincipal_; }
    QToolBar* toolbar() const { return Toolbar1; }

    // Status bar panels 1..8.
    QString painel(int n) const;
    void definePainel(int n, const QString& texto);
    void atualizaRelogio();             // panels 1-4 (date, time, CAPS, NUM)

    // Items whose windows belong to later subsystems are enabled once an opener exists.
    void atualizaDisponiveis();

    void mnuSair_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    enum class Guarda { Nenhuma, ExigeAdministrador };
    QAction* item(QMenu* menu, const char* nome, const QString& texto, Guarda guarda,
                  std::function<void()> acao, const QString& janelaExterna = QString());
    QAction* separador(QMenu* menu, const char* nome);
    QPushButton* botao(const char* nome, const QString& texto, const QString& dica, QAction* igual);
    void montaMenus();
    void montaBarra();
    void montaStatus();
    bool disponivel(QAction* a) const;
    void mostraTravas();

    FrmPrincipal* frmPrincipal_ = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QLabel* paineis_[8] = {};
    QTimer* relogio_ = nullptr;
    std::optional<bool> caps_;          // unknown until the keyboard or a key tells
    std::optional<bool> num_;
    QList<QPair<QPushButton*, QAction*>> botoes_;
};

} // namespace shell
