#pragma once
// The first window: user name and password against CadSenhas, then the main window or the
// sales screen by the user's type, and the daily backup.
#include "data/Cursor.h"
#include <QLocale>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

class FrmLogin : public QWidget {
    Q_OBJECT
public:
    explicit FrmLogin(QWidget* pai = nullptr);
    ~FrmLogin() override;

    // The window's load: skin, settings, logo, date probe (which may end the program).
    void carrega();

    // Whether a date written by this locale's short format fits the mask "99/99/9999"
    // (two digits, separator, two digits, the same separator, four digits).
    static bool dataCabeNaMascara(const QString& texto);
    // The locale whose date format the probe checks: the program's own (Brazilian Portuguese).
    static QLocale& localeSonda();

    // The installation's contact texts.
    static QString emailSuporte();
    static QString siteFornecedor();
    // The contact links of the login and the about box; a failure to open is not reported.
    static void abreEmailSuporte();
    static void abreSiteFornecedor();

public slots:
    void Acessar_Click();
    void Sair_Click();
    void email_Click();
    void Label5_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void sondaData();

    QLineEdit* txtUsuario;
    QLineEdit* txtSenha;
    QPushButton* Acessar;
    QPushButton* Sair;
    QLineEdit* MaskData;
    QLabel* Image2;
    QLabel* logoProduto;
    QLabel* email;
    QLabel* Label5;
    Cursor dtaSenhas;
};

} // namespace shell
