#pragma once
// The system's own reversible text cipher over Windows-1252 codes (the stored format of
// CadSenhas.Senha and CadSenhas.tipo): each code is shifted by a key character, wrapping by 255.
#include <QString>

// Mode exactly 1 enciphers, exactly 2 deciphers; any other mode, or an empty key, gives
// a null text. The length is kept: one output character per input character.
QString CifraTexto(const QString& chave, const QString& texto, float modo);

// With the installation key: mode 1 enciphers, any other mode deciphers.
// A null text when the installation has no key.
QString Criptografa(float modo, const QString& texto);

// True when every character comes back from a round trip and is typeable (Windows-1252 codes
// 32 to 254): a password that is not would never match at the login.
bool cifraAceita(const QString& texto);

// A password as the user register takes it, the installer's first one included: 1 to
// TamanhoMaximoSenha characters (what the register's box takes), all of them cifraAceita.
inline constexpr int TamanhoMaximoSenha = 13;
bool senhaAceita(const QString& senha);

// The installation key (settings file); start-up refuses to go on without a valid one.
// Once fixed (at start-up) the key read then is used for the whole run; before that, and after
// soltaChaveCifra, each call reads the settings file.
QString chaveCifra();
bool chaveCifraValida();
bool fixaChaveCifra();   // false when the settings file has no key
void soltaChaveCifra();
