#pragma once
// A vendor library loaded by name at run time, each function looked up at its first call.
// "X.dll" is looked for as libX.so and X.so in the installation's "lib" folder, on the system's
// library path, then beside the program (where our emulated libraries are).
#include <QString>
#include <QHash>

class Biblioteca {
public:
    explicit Biblioteca(const QString& nomeWindows);
    ~Biblioteca();
    Biblioteca(const Biblioteca&) = delete;
    Biblioteca& operator=(const Biblioteca&) = delete;

    QString nome() const { return nome_; }
    bool carregada();                 // loads on first use
    void* funcao(const char* nome);   // nullptr when the library or the function is missing
    template <class F> F funcao(const char* n) { return reinterpret_cast<F>(funcao(n)); }
    QString erro() const { return erro_; }

    // Extra folders searched first (tests point this at the build's bin folder).
    static void definePastasExtras(const QStringList& pastas);

private:
    QString nome_;
    void* handle_ = nullptr;
    bool tentou_ = false;
    QString erro_;
    QHash<QByteArray, void*> funcoes_;
};
