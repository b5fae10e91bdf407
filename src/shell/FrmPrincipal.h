#pragma once
// The main window's background: the store logo and the login state's hidden labels.
#include <QWidget>

class QLabel;
class QPixmap;

namespace shell {

class FrmPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit FrmPrincipal(QWidget* pai = nullptr);

    // The login state as the hidden labels hold it (upper case; Senha holds the TYPE).
    void defineLogin(const QString& operador, const QString& tipo);
    QString operador() const;
    QString senha() const;

    void carregaLogo(const QString& arquivo); // an empty name clears it; an unreadable file leaves it
    // The store logo named by ParamLocal.LogoMarca (the settings window is loaded hidden first);
    // empty when the local database cannot be read.
    static QString arquivoLogo();
    static QPixmap imagemLogo(const QString& arquivo); // null for an empty or unreadable file
    static bool arquivoDeImagem(const QString& arquivo); // a regular file (never a FIFO or device)
    void mostraLogo(bool visivel);            // Image1 stays hidden until the login shows it
    QLabel* image1() const { return Image1; }

signals:
    void redimensionado();                    // the main window shows its tool bar then

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QLabel* Image1;
    QLabel* Operador;
    QLabel* Senha;
};

} // namespace shell
